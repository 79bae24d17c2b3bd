#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The platform's file chooser. Asynchronous: the callback runs later on the calling thread,
// never inside the call, with the chosen file's local path, or nothing when the user
// dismissed the chooser. One chooser is open at a time; a request made while one is open
// is answered with nothing.
class FileChooser {
public:
    using Callback = std::function<void(std::optional<QString>)>;

    virtual ~FileChooser() = default;

    // An existing file whose name ends in one of `extensions` (without dots: "json");
    // `filterName` names that kind of file ("JSON").
    virtual void chooseOpenFile(const QString& filterName, const QStringList& extensions, Callback done) = 0;
    // Where to save a file of that kind, starting from `suggestedName`. A chosen name
    // without one of the extensions gets the first one.
    virtual void chooseSaveFile(const QString& filterName, const QStringList& extensions, const QString& suggestedName,
                                Callback done) = 0;
};
