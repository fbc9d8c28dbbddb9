// The workflow editor stand-in: mr2edit <workflow file> <result file> copies the workflow file
// with the line "edited" appended into the result file. MR2CLIENT_LOG, when set, receives the
// line "edit <workflow file> <result file>". Exit status 0, or 1 when a file cannot be read or
// written.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: mr2edit <workflow file> <result file>\n";
        return 1;
    }
    if (const char* log = std::getenv("MR2CLIENT_LOG"))
        std::ofstream(log, std::ios::app) << "edit " << argv[1] << " " << argv[2] << "\n";
    std::ifstream in(argv[1]);
    if (!in)
        return 1;
    std::ostringstream text;
    text << in.rdbuf();
    std::ofstream out(argv[2], std::ios::trunc);
    out << text.str() << "edited\n";
    return out ? 0 : 1;
}
