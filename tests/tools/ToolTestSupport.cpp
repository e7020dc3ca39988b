/*
 * Provides file and process helpers for tool tests: a temporary directory that deletes itself,
 * running a program through the shell with its output redirected into such a directory, and
 * reading whole files.
 */
#include "tests/tools/ToolTestSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dftools-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; on failure m_path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

ScratchDir::~ScratchDir() {
    if (m_path.empty()) return;
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

namespace {

// Wraps the string in single quotes for the shell, closing and reopening around each embedded
// quote, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

}  // namespace

RunResult RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    ScratchDir scratch;
    const std::string errorFile = scratch.File("stderr.txt");
    const std::string outputFile = scratch.File("stdout.txt");
    std::string command = Quote(program);
    for (const std::string& a : arguments) command += " " + Quote(a);
    // Both streams go to files in the scratch folder and are read back before the folder is
    // removed on return.
    command += " 2>" + Quote(errorFile) + " >" + Quote(outputFile);
    RunResult result;
    const int status = std::system(command.c_str());
    // exitCode stays -1 when the shell cannot run or the program ends by a signal.
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.errorOutput = ReadText(errorFile);
    result.output = ReadText(outputFile);
    return result;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A missing or unreadable file gives an empty result, as it does in ReadText.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) {
    struct stat info;
    // True for any kind of entry, directories included.
    return stat(path.c_str(), &info) == 0;
}
