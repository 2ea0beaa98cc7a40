#pragma once
// Whole-file operations on the device's storage, as stored player data needs
// them: reads of regular files only, bounded in size (a FIFO or a folder in
// the place of a file never blocks or floods the reader); writes that are on
// disk before they return; renames, hard links and removals; and the sync of
// a folder, so that renames survive a power loss. Failures are values with
// the system's reason, never exceptions.
//
// Every operation passes the fault hook first (a seam for tests). The hook can
// let it run, fail it with an errno, skip it (it reports success undone:
// meant for syncs, which a simulated crash does not need, since the page
// cache outlives a process), or stop the program at that point ("crash"):
// the operation is not done (a write leaves only the first half of its
// bytes), and every later operation is refused, as if the process had died
// there, until the hook is replaced.
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FileStatus {
    // errno of the failure; 0 on success.
    int Error = 0;
    // What failed and why, e.g. "cannot create /d/save.dat.tmp: No space left on device".
    std::string Text;

    bool Ok() const { return Error == 0; }
    static FileStatus Success() { return {}; }
};

class Files {
public:
    // The operations the fault hook sees, one per system call.
    enum class Op { MakeFolder, Open, Read, Create, Write, Sync, Close, Rename, Link, Remove, SyncFolder };
    enum class Fault { None, Fail, Skip, Crash };
    struct Injection {
        Fault Kind = Fault::None;
        int Error = EIO;  // for Fail
    };
    using FaultHook = std::function<Injection(Op op, const std::filesystem::path& path)>;

    // Reads a regular file whole into `out` (followed through links). Fails
    // with ENOENT when there is none, EISDIR/EINVAL for anything that is not
    // a regular file, EFBIG above maxSize bytes.
    static FileStatus ReadRegular(const std::filesystem::path& path, std::size_t maxSize, std::string& out);
    // Creates or truncates the file, writes the bytes and makes them durable.
    static FileStatus WriteDurable(const std::filesystem::path& path, std::string_view bytes);
    // Atomically replaces `to` with `from`.
    static FileStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A second name for an existing file (a hard link); `name` must not exist.
    static FileStatus Link(const std::filesystem::path& existing, const std::filesystem::path& name);
    // Removes a file or an empty folder; a missing one is success.
    static FileStatus Remove(const std::filesystem::path& path);
    // Makes the renames and creations in the folder durable.
    static FileStatus SyncFolder(const std::filesystem::path& folder);
    // The folder and its parents.
    static FileStatus MakeFolders(const std::filesystem::path& folder);

    // Whether anything (of any kind) has this name. Not an operation for the hook.
    static bool Present(const std::filesystem::path& path);
    static bool IsRegular(const std::filesystem::path& path);
    static bool IsFolder(const std::filesystem::path& path);

    // Empty: every operation runs.
    static void SetFaultHook(FaultHook hook);

    // Operation names for messages and test traces ("rename", "write", ...).
    static std::string_view Name(Op op);
};

}  // namespace engine
