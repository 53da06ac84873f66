#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A data folder the machine can refuse: on a small disk of its own (a
// tmpfs in a mount namespace of this test process, so no mount outlives
// it), or used by another user (nobody), for whom permission bits hold.
// Everything it made goes with it.
class SavedDataFaults {
public:
    struct Outcome {
        int code = -1;
        std::string output;
    };
    static constexpr unsigned kOtherUser = 65534;

    SavedDataFaults();
    ~SavedDataFaults();
    SavedDataFaults(const SavedDataFaults&) = delete;
    SavedDataFaults& operator=(const SavedDataFaults&) = delete;

    // Whether this machine lets a test make a small disk / run the game as another user.
    static bool CanMakeSmallDisk(std::string& why);
    static bool CanRunAsOtherUser(std::string& why);

    // A fresh, empty data folder.
    bool Prepare(bool smallDisk, bool asOtherUser, std::string& why);
    void Clear();

    // Runs the game headless on the data folder with a script.
    Outcome Play(const std::string& script);

    void FillDisk();
    void FreeDisk();
    void MakeDiskReadOnly();
    void TakeFileAway();    // the profile file becomes root's, readable by root alone
    void TakeFolderAway();  // the folder becomes root's: the player may read it but not write it
    void Damage();          // the profile file's bytes become garbage

    std::string ProfileBytes() const;  // "<missing>" when there is no file
    std::vector<std::string> DataFiles() const;
    std::filesystem::path dataDir() const { return data_; }

private:
    std::filesystem::path root_;
    std::filesystem::path mount_;
    std::filesystem::path data_;
    bool mounted_ = false;
    bool asOther_ = false;
};
