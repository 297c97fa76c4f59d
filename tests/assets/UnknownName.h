#pragma once

#include "Assets.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace varmintix::assets {

// Looking up each name must fail with an AssetError whose message quotes the name.
template <typename Lookup>
void ExpectEachUnknownNameFailsNamingIt(Lookup lookup, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        try {
            lookup(name);
            ADD_FAILURE() << "no failure for \"" << name << "\"";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + name + "\""),
                      std::string::npos)
                << e.what();
        }
    }
}

} // namespace varmintix::assets
