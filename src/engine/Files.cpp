/*
 * Wraps POSIX calls into whole-file operations that answer a FileStatus. Before touching storage
 * they ask a process-wide fault hook, mostly through Intercept, and go on only if it does not step
 * in. Replacing a file so that the change survives a power loss takes three calls in this order:
 * WriteDurable to another name, Rename over the target, SyncFolder on its folder. A reset
 * registered at startup can take the hook away again.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/ResetRegistry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One state for the whole process, shared by all threads; Mutex guards the other two fields.
struct HookState {
    std::mutex Mutex;
    Files::FaultHook Hook;
    // A crash was injected: the "process" is gone until the hook is replaced.
    bool Stopped = false;
};

// Built on first use, so it is ready even if a static initialiser elsewhere gets here first.
HookState& hookState() {
    static HookState state;
    return state;
}

// The error comes in as a value because building the strings could change errno. A result reads
// "cannot open /d/a: No such file or directory".
FileStatus Failure(int error, std::string_view what, const fs::path& path) {
    return {error, std::string(what) + " " + path.string() + ": " + std::strerror(error)};
}

FileStatus Refused(const fs::path& path) {
    return {ECANCELED, "stopped before " + path.string()};
}

// What the hook says about one operation.
Files::Injection Ask(Files::Op op, const fs::path& path) {
    auto& state = hookState();
    std::lock_guard lock(state.Mutex);
    // Tested before the hook, which is not asked again once it has answered Crash.
    if (state.Stopped) return {Files::Fault::Crash, ECANCELED};
    if (!state.Hook) return {};
    // Runs with the mutex held, so a hook must not call SetFaultHook or a file operation that asks
    // the hook: it would wait for its own lock.
    Files::Injection answer = state.Hook(op, path);
    if (answer.Kind == Files::Fault::Crash) state.Stopped = true;
    return answer;
}

// Nullopt: go on with the operation; otherwise its result.
std::optional<FileStatus> Intercept(Files::Op op, const fs::path& path, std::string_view what) {
    // A skipped operation gives an optional that holds a success. Callers must therefore test
    // whether there is a value, not whether the status is Ok, and return it without doing the
    // operation.
    Files::Injection answer = Ask(op, path);
    switch (answer.Kind) {
        case Files::Fault::None: return std::nullopt;
        case Files::Fault::Fail: return Failure(answer.Error, what, path);
        case Files::Fault::Skip: return FileStatus::Success();
        case Files::Fault::Crash: return Refused(path);
    }
    return std::nullopt;
}

// Owns one open descriptor, so that early returns close it. The negative value of a failed open is
// left alone.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }
    // Closes now and answers errno, or 0.
    int Close() {
        // The number is forgotten even if close fails: it may soon belong to another file, which
        // the destructor must not close.
        int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd;
};

// Writes all bytes, retrying short writes; 0 or errno.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

std::string_view Files::Name(Op op) {
    switch (op) {
        case Op::MakeFolder: return "make folder";
        case Op::Open: return "open";
        case Op::Read: return "read";
        case Op::Create: return "create";
        case Op::Write: return "write";
        case Op::Sync: return "sync";
        case Op::Close: return "close";
        case Op::Rename: return "rename";
        case Op::Link: return "link";
        case Op::Remove: return "remove";
        case Op::SyncFolder: return "sync folder";
    }
    return "?";
}

void Files::SetFaultHook(FaultHook hook) {
    auto& state = hookState();
    std::lock_guard lock(state.Mutex);
    state.Hook = std::move(hook);
    // Setting a hook, even an empty one, is what ends a simulated crash.
    state.Stopped = false;
}

bool Files::Present(const fs::path& path) {
    // lstat looks at the link itself, so a link that leads nowhere still counts as present.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool Files::IsRegular(const fs::path& path) {
    struct stat st {};
    // stat follows links, as the open in ReadRegular does, so a link to a regular file counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Files::IsFolder(const fs::path& path) {
    struct stat st {};
    // A link to a folder is not a folder here, although MakeFolders accepts one.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// out is emptied at the start and again when reading fails, so after a failure it never holds part
// of a file.
FileStatus Files::ReadRegular(const fs::path& path, std::size_t maxSize, std::string& out) {
    out.clear();
    if (auto r = Intercept(Op::Open, path, "cannot open")) return *r;
    // Non-blocking, so that a FIFO in the file's place does not wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return Failure(errno, "cannot open", path);
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name changes hands in between.
    if (::fstat(fd.Get(), &st) != 0) return Failure(errno, "cannot read", path);
    if (S_ISDIR(st.st_mode)) return Failure(EISDIR, "cannot read", path);
    if (!S_ISREG(st.st_mode)) return {EINVAL, "cannot read " + path.string() + ": not a regular file"};
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize)
        return {EFBIG, "cannot read " + path.string() + ": larger than " + std::to_string(maxSize) + " bytes"};

    if (auto r = Intercept(Op::Read, path, "cannot read")) return *r;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            // The file may have grown since fstat: read on, within the bound.
            if (out.size() >= maxSize + 1) break;
            // One byte beyond the limit tells a full file from one too large. With maxSize 10 and
            // a 10-byte file, the buffer grows to 11: a read of 0 ends in success, while an 11th
            // byte makes done exceed maxSize and gives EFBIG.
            out.resize(std::min(maxSize + 1, out.size() + 4096));
        }
        ssize_t n = ::read(fd.Get(), out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            out.clear();
            return Failure(error, "cannot read", path);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    if (done > maxSize) {
        out.clear();
        return {EFBIG, "cannot read " + path.string() + ": larger than " + std::to_string(maxSize) + " bytes"};
    }
    return FileStatus::Success();
}

FileStatus Files::WriteDurable(const fs::path& path, std::string_view bytes) {
    if (auto r = Intercept(Op::Create, path, "cannot create")) return *r;
    // O_TRUNC drops the old content before the new is written, so a failure below leaves the file
    // empty or partial. With O_NOFOLLOW, a link as the last part of the path fails the open and is
    // not written through.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.Get() < 0) return Failure(errno, "cannot create", path);

    // Asked directly, not through Intercept, because a crash here has an effect of its own: of 7
    // bytes, the first 3 are written.
    Injection answer = Ask(Op::Write, path);
    if (answer.Kind == Fault::Crash) {
        // The program dies in the middle of the write.
        WriteAll(fd.Get(), bytes.substr(0, bytes.size() / 2));
        return Refused(path);
    }
    if (answer.Kind == Fault::Fail) return Failure(answer.Error, "cannot write", path);
    if (answer.Kind == Fault::Skip) return FileStatus::Success();
    if (int error = WriteAll(fd.Get(), bytes)) return Failure(error, "cannot write", path);

    // A skipped sync returns success at once, so the hook sees no Close for this file and the
    // destructor closes it.
    if (auto r = Intercept(Op::Sync, path, "cannot flush")) return *r;
    if (::fsync(fd.Get()) != 0) return Failure(errno, "cannot flush", path);
    if (auto r = Intercept(Op::Close, path, "cannot close")) return *r;
    // Closed by hand because close can report an error, which the destructor would drop.
    if (int error = fd.Close()) return Failure(error, "cannot close", path);
    return FileStatus::Success();
}

FileStatus Files::Rename(const fs::path& from, const fs::path& to) {
    // The hook is given the target name, not the source.
    if (auto r = Intercept(Op::Rename, to, "cannot rename to")) return *r;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        int error = errno;
        return {error, "cannot rename " + from.string() + " to " + to.string() + ": " + std::strerror(error)};
    }
    return FileStatus::Success();
}

FileStatus Files::Link(const fs::path& existing, const fs::path& name) {
    if (auto r = Intercept(Op::Link, name, "cannot link")) return *r;
    // link does not replace: it fails with EEXIST when the name is taken.
    if (::link(existing.c_str(), name.c_str()) != 0) return Failure(errno, "cannot link", name);
    return FileStatus::Success();
}

FileStatus Files::Remove(const fs::path& path) {
    // A missing file never reaches the hook. ENOENT is accepted below as well, for a file that
    // vanishes after this test.
    if (!Present(path)) return FileStatus::Success();
    if (auto r = Intercept(Op::Remove, path, "cannot remove")) return *r;
    if (::remove(path.c_str()) != 0 && errno != ENOENT) return Failure(errno, "cannot remove", path);
    return FileStatus::Success();
}

FileStatus Files::SyncFolder(const fs::path& folder) {
    if (auto r = Intercept(Op::SyncFolder, folder, "cannot sync")) return *r;
    // O_DIRECTORY makes the open fail for anything that is not a folder.
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return Failure(errno, "cannot sync", folder);
    if (::fsync(fd.Get()) != 0) return Failure(errno, "cannot sync", folder);
    return FileStatus::Success();
}

FileStatus Files::MakeFolders(const fs::path& folder) {
    if (Present(folder)) {
        std::error_code ec;
        // is_directory follows links, so a link to a folder is accepted; a file or a link that
        // leads nowhere gives ENOTDIR.
        if (fs::is_directory(folder, ec)) return FileStatus::Success();
        return Failure(ENOTDIR, "cannot create", folder);
    }
    // Asked once, with the deepest folder, however many parents are created.
    if (auto r = Intercept(Op::MakeFolder, folder, "cannot create")) return *r;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {ec.value(), "cannot create " + folder.string() + ": " + ec.message()};
    return FileStatus::Success();
}

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredFilesReset =
    engine::ResetRegistry::Add("Files.FaultHook", [] { engine::Files::SetFaultHook(nullptr); });
}  // namespace
