/*
 * Parses an XML file into a document that the caller then owns. The file's existence is tested
 * first, so a missing file gives null without the error that a failed parse logs here.
 */
#include "CXmlDocumentHelper.h"

#include "WxText.h"

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

std::unique_ptr<wxXmlDocument> CXmlDocumentHelper::Load(const CStdStr<wchar_t>& path,
                                                        const CStdStr<wchar_t>& encoding)
{
    const wxString file = ToWxString(path);
    if (!wxFileExists(file))
        return nullptr;
    auto document = std::make_unique<wxXmlDocument>();
    if (!document->Load(file, ToWxString(encoding))) {
        wxLogError(_("Cannot load Strings from file '%s'."), file);
        return nullptr;
    }
    return document;
}
