#pragma once
#include <QString>
#include <gtest/gtest.h>

namespace velmar_test {

// The throwaway database server scripts/test starts ($VELMAR_TEST_SERVER, a libpq connection
// text); empty when none runs.
inline QString testServer() { return qEnvironmentVariable("VELMAR_TEST_SERVER"); }

} // namespace velmar_test

// Skips a test that needs the database server when scripts/test did not start one.
#define VELMAR_NEEDS_SERVER()                                                                      \
    do {                                                                                           \
        if (velmar_test::testServer().isEmpty())                                                   \
            GTEST_SKIP() << "no database server (VELMAR_TEST_SERVER is not set)";                  \
    } while (0)
