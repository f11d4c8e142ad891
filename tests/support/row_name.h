#pragma once
// Names each row of a parameterised test after its `name` field, so that a
// failing row reads as what it stands for.
#include <gtest/gtest.h>

#include <string>

namespace vesk::test {

struct RowName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& row) const
    {
        return std::string(row.param.name);
    }
};

} // namespace vesk::test
