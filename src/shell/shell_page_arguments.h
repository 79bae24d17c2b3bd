#pragma once

#include <QMetaType>

// A page of the shell opened on its own over the shell (from the top bar's menu), rather
// than inside it.
struct ShellPageArguments {
    Q_GADGET
    Q_PROPERTY(bool showBackButton MEMBER showBackButton)

public:
    bool showBackButton = false;

    friend bool operator==(const ShellPageArguments&, const ShellPageArguments&) = default;
};
