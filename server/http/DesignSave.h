#pragma once
#include <mutex>
#include <string>

// The editor's saves into the design checkout the server was started on:
// a whole level list (by its save path) or one level's layout. Each answer is
// the protocol's {"errno":N,"errmsg":"…"}: 200 with errno 0, 400 with the
// reason when the post is refused (nothing written), 500 when the disk fails.
class DesignSave {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    enum Errno { kOk = 0, kMissingField = 1, kRefused = 2, kWriteFailed = 3 };

    explicit DesignSave(std::string checkout);

    // `savePath` one of DesignLists' save paths; `content` the posted field (nothing when absent).
    Answer SaveList(const std::string& savePath, const std::string* content);
    Answer SaveLayout(const std::string* id, const std::string* content);

    static std::string Body(int errnoValue, const std::string& message);

private:
    Answer Write(const std::string& relative, const std::string& text);

    std::string checkout_;
    std::mutex mutex_;  // one save at a time, so a backup is always the file just replaced
};
