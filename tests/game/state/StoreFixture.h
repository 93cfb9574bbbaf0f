#pragma once
// A fresh settings store in a folder of its own for each test.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/ScratchStore.h"

class FreshStore : public ::testing::Test {
protected:
    ScratchStore store;
    std::filesystem::path dir;

    void SetUp() override { dir = store.open("state"); }
    void TearDown() override { store.close(); }
    void restart() { store.reopen(); }
};
