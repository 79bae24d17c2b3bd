#include "owner_only_file.h"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plenora::server {

namespace {

#ifndef _WIN32
std::system_error failure(const std::string& what, const std::string& path)
{
    return std::system_error(errno, std::generic_category(), what + " " + path);
}

// Keeps the owner's rights, drops the group's and others'. A file of another user cannot
// be changed: that fails rather than leaving it open to everyone.
void restrictToOwner(int descriptor, const std::string& path)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw failure("cannot read the rights of", path);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::fchmod(descriptor, status.st_mode & S_IRWXU) != 0)
        throw failure("cannot restrict the rights of", path);
}

void restrictExistingToOwner(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        if (errno == ENOENT)
            return;
        throw failure("cannot open", path);
    }
    try {
        restrictToOwner(descriptor, path);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    ::close(descriptor);
}
#endif

} // namespace

void OwnerOnlyFile::prepareDatabase(const std::string& path)
{
#ifdef _WIN32
    // The per-user data folder already keeps other accounts out; files inherit its rights.
    (void)path;
#else
    // Created with the rights it keeps, so it is never readable by others, not even empty.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        throw failure("cannot create", path);
    try {
        restrictToOwner(descriptor, path);
    } catch (...) {
        ::close(descriptor);
        throw;
    }
    ::close(descriptor);
    restrictExistingToOwner(path + "-wal");
    restrictExistingToOwner(path + "-shm");
#endif
}

} // namespace plenora::server
