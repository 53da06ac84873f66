#pragma once
// The real vorpane-server on a database of one backend, driven by the game's
// own client (HttpMan in a headless game). A backend joins the end-to-end
// suite with one line in a file of its own:
//
//   INSTANTIATE_TEST_SUITE_P(Postgres, EndToEnd, ::testing::Values(StorageBackend{...}), StorageBackendName);
#include "online/HttpMan.h"
#include "progression/ConfigMan.h"
#include "server/StorageFixture.h"
#include "support/GameHarness.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class EndToEnd : public ::testing::TestWithParam<StorageBackend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames until `done` holds; false when `seconds` of wall-clock time pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20);
    // A POST to the operator listener, as an operator's tool would send it:
    // the reply's status and body.
    std::pair<int, std::string> OperatorPost(const std::string& path, const std::string& body);

    std::string content_;  // a level's content for the upload
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<GameHarness> game_;
    HttpMan* http_ = nullptr;

private:
    ServerConfig savedServers_;
};
