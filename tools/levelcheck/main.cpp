// vorpane-levelcheck: proves every shipped level sound and solvable with the
// game's own rules, and measures how forgiving each one is (docs/levels.md).
#include "engine/app/Application.h"
#include "engine/device/Paths.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "levelcheck/LevelChecker.h"
#include "progression/ConfigMan.h"
#include "startup/GameBoot.h"

#include <CLI/CLI.hpp>
#include <spdlog/fmt/fmt.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

namespace {

// The help text of --bands spells this number out, so the two must change together.
constexpr int kBandSize = 12;

// Bands go by position in the list, not by id: 30 reports give bands of 12, 12 and 6, and with
// --level the printed range may skip ids.
void PrintBands(const std::vector<LevelReport>& reports) {
    std::cout << "\nRandom-win share by band of " << kBandSize << " levels:\n";
    for (size_t first = 0; first < reports.size(); first += kBandSize) {
        size_t last = std::min(reports.size(), first + kBandSize);
        double sum = 0;
        std::vector<double> shares;
        for (size_t i = first; i < last; ++i) {
            sum += reports[i].winShare;
            shares.push_back(reports[i].winShare);
        }
        std::sort(shares.begin(), shares.end());
        // The mean divides by the band's real length, which may be short at the end. For an even
        // count the median is the upper of the two middle values, index 6 of 12.
        std::cout << fmt::format("  levels {:3}-{:3}  mean {:6.2f} %  median {:6.2f} %\n", reports[first].id,
                                 reports[last - 1].id, 100 * sum / (last - first), 100 * shares[shares.size() / 2]);
    }
}

}  // namespace

// Returns 0 when all the checked levels pass, 1 when at least one fails and 2 when the setup or
// the choice of levels goes wrong; a command line that does not parse ends with CLI11's own code.
int main(int argc, char** argv) {
    CLI::App cli{"Checks every level of the shipped list: valid layout, the uncut board loses, the solution lines win; "
                 "reports each level's random-win share."};
    LevelChecker::Options options;
    std::vector<int> only;
    std::string assets;
    // hardware_concurrency may answer 0 when the count is unknown, hence the floor of 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool bands = false;
    cli.add_option("--attempts", options.attempts, "random attempts per level (0: skip the estimate)")->capture_default_str();
    cli.add_option("--seed", options.seed, "seed of the random attempts")->capture_default_str();
    cli.add_option("--level", only, "check only these level ids");
    cli.add_option("--assets", assets, "an asset folder read before the shipped ones (e.g. levels being designed)");
    cli.add_option("--jobs", jobs, "levels checked at once")->capture_default_str();
    cli.add_flag("--bands", bands, "summarise the random-win share in bands of twelve levels");
    CLI11_PARSE(cli, argc, argv);

    engine::Log::SetConsoleLevelQuiet(true);
    // A data folder of its own; whichever way the check ends, the application
    // goes down and the folder goes with it.
    std::string scratch = (std::filesystem::temp_directory_path() / "vorpane-levelcheck-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        std::cerr << "vorpane-levelcheck: cannot make a scratch folder like " << scratch << "\n";
        return 2;
    }
    struct Cleanup {
        std::string scratch;
        bool appStarted = false;
        // Being a destructor, this also covers the early returns below. The application goes down
        // before the folder it was pointed at is removed.
        ~Cleanup() {
            if (appStarted) engine::Application::Get().Shutdown();
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        }
    } cleanup{scratch};
    engine::Paths::UseSingleFolder(scratch);
    if (!assets.empty()) {
        if (!std::filesystem::is_directory(assets)) {
            std::cerr << "vorpane-levelcheck: no such folder: " << assets << "\n";
            return 2;
        }
        // In front of the others, the folder shadows shipped files of the same name. It has to be
        // set before LoadData reads the tables.
        auto dirs = engine::Resources::SearchDirs();
        dirs.insert(dirs.begin(), assets);
        engine::Resources::SetSearchDirs(dirs);
    }
    engine::AppConfig config;
    config.headless = true;
    config.width = 90;
    config.height = 160;
    cleanup.appStarted = true;  // a half-made start is taken down too
    if (!engine::Application::Get().Init(config)) {
        std::cerr << "vorpane-levelcheck: the offscreen renderer is not available\n";
        return 2;
    }
    GameBoot::RegisterAll();
    std::string error;
    if (!GameBoot::LoadData(error)) {
        std::cerr << "vorpane-levelcheck: cannot read the tables: " << error << "\n";
        return 2;
    }

    // Layouts load through the scene, one at a time; the simulations then run in parallel.
    std::vector<LevelConfigPtr> levels;
    // The set drops repeated ids, so a level named twice is checked once.
    std::set<int> wanted(only.begin(), only.end());
    for (auto& l : ConfigMan::Instance()->levelConfigs)
        if (wanted.empty() || wanted.count(l->id)) levels.push_back(l);
    // An unknown id ends the run, so a mistyped --level cannot pass as a successful check of
    // nothing.
    for (int id : wanted)
        if (std::none_of(levels.begin(), levels.end(), [id](auto& l) { return l->id == id; })) {
            std::cerr << "vorpane-levelcheck: level " << id << " is not in the level list\n";
            return 2;
        }
    std::vector<LevelLayout> layouts(levels.size());
    std::vector<LevelReport> reports(levels.size());
    // vector<bool> packs its elements into shared words, so it is filled before the threads start
    // and they only read it.
    std::vector<bool> loaded(levels.size(), false);
    for (size_t i = 0; i < levels.size(); ++i) {
        try {
            layouts[i] = LevelChecker::LoadLayout(levels[i]->id);
            loaded[i] = true;
        } catch (const std::exception& e) {
            reports[i].id = levels[i]->id;
            reports[i].failures.push_back(std::string("the layout does not load: ") + e.what());
        }
    }
    // The atomic increment hands each index to one worker, so no two write the same report, and
    // the reports stay in level order whichever finishes first. A level whose layout did not load
    // is passed over and keeps the failure noted above.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < levels.size();)
            if (loaded[i]) reports[i] = LevelChecker::Check(*levels[i], layouts[i], options);
    };
    std::vector<std::thread> pool;
    // A --jobs of 0 or less still gets one worker; workers beyond the number of levels find
    // nothing to do and end.
    for (int t = 0; t < std::max(1, jobs); ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();

    // Per line: how often the level is still won with that line drawn at random.
    auto lineShares = [](const LevelReport& r) {
        std::string out;
        for (double s : r.replacedLineShares) out += fmt::format(" {:.0f}", 100 * s);
        return out.empty() ? std::string() : "  replaced-line wins %:" + out;
    };
    int failed = 0;
    for (const auto& r : reports) {
        if (r.ok()) {
            std::cout << fmt::format("level {:3}  {} line{}  ok   random-win {:6.2f} %  hint clearance {:.2f}{}\n", r.id,
                                     r.lines, r.lines == 1 ? " " : "s", 100 * r.winShare, r.hintClearance, lineShares(r));
            continue;
        }
        ++failed;
        for (const auto& f : r.failures) std::cout << fmt::format("level {:3}  FAILED: {}\n", r.id, f);
    }
    // A level that did not load has no measured share and would distort its band's mean, so the
    // bands are printed only when nothing failed.
    if (bands && failed == 0) PrintBands(reports);
    std::cout << fmt::format("\n{} level{} checked, {} failed\n", reports.size(), reports.size() == 1 ? "" : "s", failed);
    return failed == 0 ? 0 : 1;
}
