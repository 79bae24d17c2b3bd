#pragma once

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

class PostgresCluster;
class QTemporaryDir;

// The database engine the server tests run on: SQLite, or PostgreSQL when the variable
// PLENORA_TEST_DATABASE says "postgresql". CTest runs each suite that exercises the store
// once on each engine, from the same cases.
class TestDatabase {
public:
    static bool isPostgresql();
    // Why the engine cannot run on this machine (PostgreSQL is not installed); empty when
    // it can.
    static std::string unavailableReason();
    // A fresh, empty database for one test server: a file in `folder`, or a new database
    // on this process's throwaway PostgreSQL cluster.
    static std::string freshLocation(const QTemporaryDir& folder);
    // Every value of the first column of a query, read behind the server's back (a blob
    // as its bytes).
    static std::vector<std::string> columnValues(const std::string& location, const std::string& sql);
    // This process's throwaway PostgreSQL cluster, started on first use.
    static PostgresCluster& cluster();
    // Removes the cluster, if one was started, when the test run ends.
    class Scope {
    public:
        Scope() = default;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The exit code by which a test tells CTest it was skipped.
    static constexpr int skippedExitCode = 77;
};

// QTEST_GUILESS_MAIN for the suites that run on both engines: where the engine asked for
// is missing, the suite says so and is reported as skipped.
#define PLENORA_SERVER_TEST_MAIN(TestObject)                                                                 \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        if (const std::string reason = TestDatabase::unavailableReason(); !reason.empty()) {                \
            std::printf("SKIP: %s\n", reason.c_str());                                                       \
            return TestDatabase::skippedExitCode;                                                            \
        }                                                                                                    \
        QCoreApplication app(argc, argv);                                                                    \
        const TestDatabase::Scope databases;                                                                 \
        TestObject test;                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
