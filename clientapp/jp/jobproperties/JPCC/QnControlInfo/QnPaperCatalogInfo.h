#pragma once

// The paper catalog of a model. The option model only owns it; the paper-catalog feature model
// gives it its operations.
class QnPaperCatalogInfo
{
public:
    virtual ~QnPaperCatalogInfo() = default;
};
