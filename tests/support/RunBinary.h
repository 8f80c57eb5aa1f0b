#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testutil {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the helixlab binary with the given arguments (already shell-quoted where needed),
// capturing its output into files of `scratch`.
inline RunResult RunHelixlab(const std::string& args, const std::filesystem::path& scratch) {
    std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    std::string command = std::string("'") + HELIXLAB_BIN + "' " + args + " >'" + out.string() +
                          "' 2>'" + err.string() + "' </dev/null";
    int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
}

}  // namespace testutil
