// A temporary bench for the PC/SC tests: the demo set, with the cards a
// test names laid where it says and every other card on the shelf.
#pragma once

#include "driver/DriverTestSupport.h"
#include "driver/src/bench/BenchStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace pcsc_test {

class PcscBench {
public:
    explicit PcscBench(const std::map<std::string, vorlix::Place> &laid) : m_path(m_folder / "bench.db") {
        vorlix::BenchStore store(m_path);
        std::string error = store.open();
        if (error.empty())
            error = store.update([&](vorlix::Bench &bench) {
                for (vorlix::CardRecord &card : bench.cards) {
                    auto there = laid.find(card.name);
                    card.place = there == laid.end() ? vorlix::Place::Shelf : there->second;
                }
                return std::string();
            });
        EXPECT_EQ(error, "");
    }

    const std::filesystem::path &path() const { return m_path; }

    // The card as the bench holds it now.
    vorlix::CardRecord card(const std::string &name) const {
        vorlix::BenchStore store(m_path);
        std::string error;
        std::optional<vorlix::Bench> bench = store.load(error);
        EXPECT_TRUE(bench) << error;
        if (!bench || !bench->cardNamed(name)) return {};
        return *bench->cardNamed(name);
    }

    std::vector<uint8_t> block(const std::string &name, size_t index, size_t size = 16) const {
        vorlix::CardRecord record = card(name);
        if (record.memory.size() < (index + 1) * size) return {};
        return {record.memory.begin() + static_cast<long>(index * size),
                record.memory.begin() + static_cast<long>((index + 1) * size)};
    }

    void move(const std::string &name, vorlix::Place place) {
        vorlix::BenchStore store(m_path);
        std::string error = store.update([&](vorlix::Bench &bench) {
            bench.cardNamed(name)->place = place;
            return std::string();
        });
        EXPECT_EQ(error, "");
    }

private:
    driver_test::TempFolder m_folder;
    std::filesystem::path m_path;
};

} // namespace pcsc_test
