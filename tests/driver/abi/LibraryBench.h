// What the tests of libVorlix.so's entry points share: a temporary folder
// whose bench.json the library uses (VORLIX_BENCH), the port closed after
// each test, and the bench file read and changed as text or JSON.
#pragma once

#include "vorlix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

inline std::string fileText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two hex digits a byte, no separators.
inline std::vector<unsigned char> bytesOf(const std::string &hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class LibraryBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-api-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        ::setenv("VORLIX_BENCH", bench().c_str(), 1);
    }
    void TearDown() override {
        rf_close_com();
        ::unsetenv("VORLIX_BENCH");
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path bench() const { return m_folder / "bench.json"; }
    nlohmann::json benchJson() const { return nlohmann::json::parse(fileText(bench())); }
    // The demo bench (made by the first opening) with only the named card in
    // the field, and the port open on it.
    void openWithOnlyInField(const std::string &name) {
        ASSERT_EQ(rf_init_com(0, 14400), 0);
        ASSERT_EQ(rf_close_com(), 0);
        nlohmann::json j = benchJson();
        bool found = false;
        for (nlohmann::json &card : j["cards"]) {
            found = found || card["name"] == name;
            card["place"] = card["name"] == name ? "field" : card["place"] == "field" ? "shelf" : card["place"];
        }
        ASSERT_TRUE(found) << name;
        std::ofstream(bench(), std::ios::binary) << j.dump(2);
        ASSERT_EQ(rf_init_com(0, 14400), 0);
    }

    std::filesystem::path m_folder;
};

} // namespace testing_support
