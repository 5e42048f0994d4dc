#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace brennix::test {

// Whether two worlds' bytes agree; when they do not, says their sizes and where they first differ.
inline ::testing::AssertionResult sameBytes(const std::vector<char>& expected, const std::vector<char>& actual)
{
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "sizes " << expected.size() << " and " << actual.size() << ", first difference at "
           << (std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin());
}

} // namespace brennix::test
