#include "support/HostProcess.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q.append("'\\''");
        else q.push_back(c);
    }
    q.push_back('\'');
    return q;
}
}  // namespace

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void HostProcessTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "qel-host-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
}

void HostProcessTest::TearDown() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

HostRun HostProcessTest::Run(const std::vector<std::string>& args, const std::string* script) {
    std::string command = ShellQuote(QEL_HOST_BINARY);
    for (const auto& a : args) command.append(" ").append(ShellQuote(a));
    if (script) {
        std::ofstream(dir / "script.txt") << *script;
        command += " --script " + ShellQuote((dir / "script.txt").string());
    }
    command += " </dev/null >" + ShellQuote((dir / "out.txt").string()) + " 2>" +
               ShellQuote((dir / "err.txt").string());
    HostRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadWholeFile(dir / "out.txt");
    run.Err = ReadWholeFile(dir / "err.txt");
    return run;
}

HostRun HostProcessTest::RunScript(const std::string& script, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--fast", "--profile", Profile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args, &script);
}

}  // namespace testsupport
