/*
 * Stands in for the GUI toolkit by keeping its state in plain members that a test can set and
 * read. The constructor installs the object through SetJPToolkit and the destructor installs null,
 * so the lifetimes of two instances must not overlap. StartEntry and CleanUpEntry switch the app
 * state and empty the set of image handlers that the handler methods share.
 */
#pragma once

#include "JPToolkit.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// A toolkit for headless tests: records what the runtime asks of it, in order ("StartEntry",
// "AddImageHandler JPEG", "AddCatalog jp", ...). Installed for its lifetime.
class FakeToolkit final : public JPToolkit
{
public:
    FakeToolkit() { SetJPToolkit(this); }
    ~FakeToolkit() override { SetJPToolkit(nullptr); }

    bool HasApp() override { return hasApp; }
    bool StartEntry() override
    {
        calls.push_back("StartEntry");
        // A refused start leaves hasApp false even if it was true, but keeps the handlers. A
        // successful one empties them, so they must be added again after each start.
        hasApp = canStart;
        if (canStart)
            handlers.clear();
        return canStart;
    }
    void CallOnInit() override { calls.push_back("CallOnInit"); }
    void CleanUpEntry() override
    {
        calls.push_back("CleanUpEntry");
        hasApp = false;
        handlers.clear();
    }
    bool HasImageHandler(ImageType type) override { return handlers.count(Name(type)) != 0; }
    void AddImageHandler(ImageType type) override
    {
        calls.push_back("AddImageHandler " + Name(type));
        handlers.insert(Name(type));
    }
    void RemoveImageHandler(ImageType type) override
    {
        calls.push_back("RemoveImageHandler " + Name(type));
        handlers.erase(Name(type));
    }
    void Yield() override
    {
        ++yields;
        // The count rises first, so a hook that reads yields sees the current call included.
        if (onYield)
            onYield();
    }
    void InitLocale() override { calls.push_back("InitLocale"); }
    void AddCatalog(const wxString&, const wxString& name, const wxString& language) override
    {
        calls.push_back("AddCatalog " + name.ToStdString());
        catalogLanguages.push_back(language.ToStdString());
    }
    void DeleteLocale() override {}

    // Every type but Jpeg reads "PNG", so types other than Jpeg share one entry in handlers.
    static std::string Name(ImageType type) { return type == ImageType::Jpeg ? "JPEG" : "PNG"; }

    bool hasApp = false;
    bool canStart = true;
    std::set<std::string> handlers;
    std::vector<std::string> calls;
    std::vector<std::string> catalogLanguages; // of each AddCatalog, in order
    int yields = 0;
    std::function<void()> onYield; // runs inside every Yield
};
