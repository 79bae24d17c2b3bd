#pragma once

#include <QString>

#include <vector>

// One registered schema step: the statements that bring a file from `startVersion` to
// `endVersion`, executed in the listed order.
struct Migration {
    QString name;
    int startVersion = 0;
    int endVersion = 0;
    std::vector<const char*> statements;
};
