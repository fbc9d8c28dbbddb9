/*
 * Parses a scenario file and walks the children of its root once, collecting the job ids and the
 * login of the first named user.
 */
#include "ScenarioServer.h"

#include "XMLParser.h"
#include "XMLTag.h"

#include <fstream>
#include <sstream>

bool ScenarioServer::Load(const std::string& scenarioPath, std::string& error)
{
    std::ifstream file(scenarioPath, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    XMLParser parser;
    // The root is tested for null before its name is read, and the order of the conditions ensures
    // that.
    if (!file || parser.Translate(bytes.str(), /*decodeAttributeEntities=*/true) != kXMLParseOk ||
        parser.GetRoot() == nullptr || parser.GetRoot()->Name() != L"printserver") {
        error = "cannot read the scenario " + scenarioPath;
        return false;
    }
    bool hasUser = false;
    for (const XMLTag* tag = parser.GetRoot()->Child(); tag != nullptr; tag = tag->Sibling()) {
        CStdStr<wchar_t> text;
        if (tag->Name() == L"job" && tag->GetAttributeValue(L"id", text))
            jobIds.push_back(text);
        // Users without a name are passed over, and so are all after the first one accepted.
        if (tag->Name() != L"user" || hasUser || !tag->GetAttributeValue(L"name", text))
            continue;
        hasUser = true;
        user = text;
        // text still holds the user's name; clearing it keeps the name from becoming the password
        // when the attribute is absent.
        text.clear();
        tag->GetAttributeValue(L"password", text);
        password = text;
    }
    if (!hasUser)
        error = "the scenario " + scenarioPath + " names no user to log in as";
    return hasUser;
}
