#pragma once
#include <stdexcept>
#include <string>

class AtomicFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces a file so that a reader sees either the old text or the new one,
// never a part: the text goes to a temporary file beside it, is flushed to
// disk, and is renamed over the target. The previous file, when there was
// one, stays as NAME.bak.
class AtomicFile {
public:
    // Throws AtomicFileError naming the step that failed; the target is then untouched.
    static void Replace(const std::string& path, const std::string& text);
    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
};
