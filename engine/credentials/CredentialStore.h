#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {

// Secrets kept apart from the game's plain storage (login tokens). The shared
// store is the desktop's secret service when one answers at once, otherwise a
// file readable by the user alone in Paths::DataDir().
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // None when there is no value, or when it could not be read (logged).
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    // False when the value could not be kept (logged).
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Remove(const std::string& key) = 0;
    // Which kind of store this is, for the log ("secret service", "file ...").
    virtual std::string Describe() const = 0;

    static CredentialStore& Shared();
    // Replaces the shared store (tests, a new data folder); null drops it, so
    // that the next Shared() chooses again.
    static void SetShared(std::unique_ptr<CredentialStore> store);

    // A secret as it may appear in the log: its length only.
    static std::string Mask(const std::string& secret);
};

}  // namespace engine
