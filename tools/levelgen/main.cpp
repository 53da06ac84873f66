// vorpane-levelgen: designs levels from a plan (tools/levelgen/plan.json) and
// writes them in the shipped formats. Every level it writes passes the checker.
#include "LevelDesigner.h"
#include "LevelWriter.h"
#include "levelformat/LevelFormat.h"
#include "Shapes.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace {

// Only id is required; absent keys fall back to a default. Missing ids, wrong types and unknown
// names throw, which main reports before any level is designed.
LevelSpec ReadSpec(const nlohmann::json& j) {
    LevelSpec s;
    s.id = j.at("id").get<int>();
    s.idea = j.value("idea", "");
    s.ground = j.value("ground", s.ground);
    s.kinds = j.value("kinds", s.kinds);
    s.lines = j.value("lines", s.lines);
    // A pair of minimum and maximum; at() throws when the list is shorter.
    auto animals = j.value("animals", std::vector<int>{s.minAnimals, s.maxAnimals});
    s.minAnimals = animals.at(0);
    s.maxAnimals = animals.at(1);
    auto share = j.value("share", std::vector<double>{0.0, 1.0});
    s.shareLo = share.at(0) / 100;
    s.shareHi = share.at(1) / 100;
    s.diamond = j.value("diamond", false);
    s.house = j.value("house", true);
    s.shortLines = j.value("shortLines", false);
    s.tightness = j.value("tightness", s.tightness);
    // Without a seed of its own a level uses its id, so levels start from different seeds but each
    // keeps the same one from run to run.
    s.seed = j.value("seed", static_cast<std::uint64_t>(s.id));
    s.candidates = j.value("candidates", s.candidates);
    // Catches a misspelt family while the plan is read, where the message can still name the
    // level.
    if (!Shapes::Known(s.ground)) throw std::runtime_error(fmt::format("level {}: unknown ground \"{}\"", s.id, s.ground));
    if (s.kinds != "wolves" && s.kinds != "pigs" && s.kinds != "wolves+pigs" && s.kinds != "all")
        throw std::runtime_error(fmt::format("level {}: unknown kinds \"{}\"", s.id, s.kinds));
    return s;
}

// Gives written levels without a house one where there is room, the rest untouched.
int AddHouses(const std::vector<LevelSpec>& specs, const std::string& out) {
    int added = 0;
    for (const auto& spec : specs) {
        std::filesystem::path file = out + "/" + LevelFormat::LayoutPath(spec.id) + ".json";
        // The first failure ends the run with code 2. Files already rewritten for earlier levels
        // keep their new houses.
        try {
            std::ifstream in(file);
            if (!in) throw std::runtime_error("cannot read " + file.string());
            std::stringstream text;
            text << in.rdbuf();
            LevelLayout layout = LevelFormat::Parse(text.str(), file.string());
            // Both skips happen before the file is opened for writing, so a layout that has a
            // house, or no room for one, stays as it is.
            if (layout.house) continue;
            layout.house = LevelDesigner::HouseSpot(layout, spec.lines);
            if (!layout.house) continue;
            std::ofstream(file) << LevelFormat::ToJson(layout, LevelFormat::LayoutName(spec.id));
            ++added;
            std::cout << fmt::format("level {:3}  house at ({:.2f}, {:.2f})\n", spec.id, layout.house->x, layout.house->y);
        } catch (const std::exception& e) {
            std::cerr << "vorpane-levelgen: " << e.what() << "\n";
            return 2;
        }
    }
    std::cout << fmt::format("{} houses added\n", added);
    return 0;
}

}  // namespace

// Reads the plan, designs the levels in parallel, then writes layouts and table from this thread
// alone. Returns 0 when each chosen level was written, 1 when some found no candidate, and 2 when
// the plan or table fails.
int main(int argc, char** argv) {
    CLI::App cli{"Designs the planned levels and writes their layouts and solution lines."};
    std::string planFile = "tools/levelgen/plan.json", out = "assets";
    std::vector<int> only;
    // hardware_concurrency may return 0 when the count is unknown.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    LevelChecker::Options check;
    cli.add_option("--plan", planFile, "the plan")->capture_default_str();
    cli.add_option("--out", out, "asset folder to write into")->capture_default_str();
    cli.add_option("--level", only, "design only these level ids");
    cli.add_option("--jobs", jobs, "levels designed at once")->capture_default_str();
    cli.add_option("--attempts", check.attempts, "random attempts per measure (as the checker)")->capture_default_str();
    int leastCandidates = 0;
    cli.add_option("--candidates", leastCandidates, "try at least this many candidates per level");
    bool why = false, housesOnly = false;
    cli.add_flag("--why", why, "say where each level's rejected candidates fell short");
    cli.add_flag("--houses", housesOnly, "only give the written generated levels a house where there is room");
    CLI11_PARSE(cli, argc, argv);

    std::vector<LevelSpec> specs;
    try {
        std::ifstream in(planFile);
        if (!in) throw std::runtime_error("cannot read " + planFile);
        std::set<int> wanted(only.begin(), only.end());
        // The last two arguments make bad JSON throw and let the plan contain comments.
        for (auto& j : nlohmann::json::parse(in, nullptr, true, true)) {
            // Skipped before ReadSpec, so these entries need not satisfy its checks.
            if (j.value("handmade", false)) continue;  // drawn by hand: only its idea is noted here
            LevelSpec s = ReadSpec(j);
            // The option only raises the number: with 400 in the plan, 1000 gives 1000 and 100
            // leaves 400.
            s.candidates = std::max(s.candidates, leastCandidates);
            if (wanted.empty() || wanted.count(s.id)) specs.push_back(s);
        }
    } catch (const std::exception& e) {
        std::cerr << "vorpane-levelgen: " << e.what() << "\n";
        return 2;
    }

    if (housesOnly) return AddHouses(specs, out);

    // One slot per spec, sized before the threads start. Each worker writes only the slots it
    // claimed, so the results need no lock, and they stay in plan order whichever level finishes
    // first.
    std::vector<std::optional<DesignedLevel>> results(specs.size());
    std::atomic<size_t> next{0};
    std::mutex printing;
    LevelDesigner designer(check);
    auto work = [&] {
        // The atomic increment hands each index to one worker. With three specs the workers draw
        // 0, 1 and 2, and any later draw ends that worker's loop.
        for (size_t i; (i = next++) < specs.size();) {
            std::string reasons;
            results[i] = designer.Design(specs[i], why ? &reasons : nullptr);
            // Taken after Design, so the slow part runs in parallel and only the printing waits.
            // It is released at the end of each round, also on continue.
            std::lock_guard lock(printing);
            if (why) std::cout << fmt::format("level {:3}  {}\n", specs[i].id, reasons);
            if (!results[i]) {
                std::cout << fmt::format("level {:3}  no candidate passed ({})\n", specs[i].id, specs[i].idea);
                continue;
            }
            // A level outside its planned share is marked OUT here but is still written below.
            auto& r = *results[i];
            std::cout << fmt::format("level {:3}  {:<9} {:<11} {} lines  {:2} actors  win {:6.2f} % (plan {:.2f}-{:.2f}){}  fewer {:5.2f} %  clearance {:.2f}  {}\n",
                                     specs[i].id, specs[i].ground, specs[i].kinds, specs[i].lines, r.layout.actors.size(),
                                     100 * r.report.winShare, 100 * specs[i].shareLo, 100 * specs[i].shareHi,
                                     r.inRange ? "" : " OUT", 100 * r.fewerLinesShare, r.report.hintClearance, specs[i].idea);
        }
    };
    std::vector<std::thread> pool;
    // Zero or negative jobs still start one worker.
    for (int t = 0; t < std::max(1, jobs); ++t) pool.emplace_back(work);
    // The results may be read only once all workers have ended.
    for (auto& t : pool) t.join();

    std::vector<std::pair<int, const DesignedLevel*>> done;
    for (size_t i = 0; i < specs.size(); ++i) {
        // A level without a candidate leaves its existing layout and table entry alone.
        if (!results[i]) continue;
        std::filesystem::path file = out + "/" + LevelFormat::LayoutPath(specs[i].id) + ".json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << LevelWriter::LayoutJson(specs[i].id, *results[i]);
        // Points into results, which must not be resized before UpdateTable returns.
        done.push_back({specs[i].id, &*results[i]});
    }
    try {
        // Runs after the layouts, so they are already on disk if the table cannot be read. Entries
        // of levels not designed in this run are carried over, which lets --level redo just a few.
        LevelWriter::UpdateTable(out + "/Vorpane/Config/LevelConfigs.json", done);
    } catch (const std::exception& e) {
        std::cerr << "vorpane-levelgen: " << e.what() << "\n";
        return 2;
    }
    std::cout << fmt::format("{} of {} levels written\n", done.size(), specs.size());
    return done.size() == specs.size() ? 0 : 1;
}
