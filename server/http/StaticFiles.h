#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Files under one folder served by GET (the cross-promotion catalogue and its
// banners). A request path resolves only to a regular file inside the folder:
// no "..", no hidden or empty segment, no link that leads outside.
class StaticFiles {
public:
    struct File {
        std::string body;
        std::string contentType;
    };

    // Throws std::runtime_error when `root` is not a folder.
    explicit StaticFiles(const std::string& root, size_t maxFileBytes = 16u << 20);

    // The file's full path, or nothing when the request may not see one.
    std::optional<std::string> Resolve(const std::string& requestPath) const;
    std::optional<File> Read(const std::string& requestPath) const;

    static std::string ContentType(const std::string& path);

private:
    std::string root_;  // canonical, no trailing slash
    size_t maxFileBytes_;
};
