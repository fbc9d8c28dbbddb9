// deckrun: the host stand-in. Reads the server-data document of a samples folder into a
// server-data set and prints a summary of it.
//
//   deckrun --samples <folder>
//
// Exit status: 0 on success, 1 when the document cannot be read, 2 for a wrong command line.
#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "SDMDocumentResults.h"
#include "ServerDataSummary.h"
#include "StrFmt.h"

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* DocumentName = "serverdata.xml";

int Usage()
{
    std::cerr << "usage: deckrun --samples <folder>\n";
    return 2;
}

int ReadAndSummarise(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "deckrun: cannot open " << path << '\n';
        return 1;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const CStdStr<wchar_t> text = StrFmt::string2String(bytes.str());
    if (text.empty() && !bytes.str().empty()) {
        std::cerr << "deckrun: " << path << " is not UTF-8 text\n";
        return 1;
    }
    CSDMData data;
    if (CSDMDataXMLReader(&data).ReadXML(text) != kSDMDocumentOk) {
        std::cerr << "deckrun: " << path << " is not a complete server-data document\n";
        return 1;
    }
    PrintServerDataSummary(data, std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    if (argc != 3 || std::strcmp(argv[1], "--samples") != 0)
        return Usage();
    return ReadAndSummarise(std::string(argv[2]) + "/" + DocumentName);
}
