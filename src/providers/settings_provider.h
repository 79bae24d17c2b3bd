#pragma once

#include "core/async_provider.h"
#include "data/models/app_settings.h"
#include "data/database/database_provider.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The settings row of the local store and its writer. The preference-backed settings of the
// same names live in namespace PrefsSettings.
namespace DbSettings {

// The stored settings row. The first read on a store without one inserts
// AppSettings::defaultSettings() and yields it. Recomputed when the database provider or the
// writer invalidates it.
using AppSettingsProvider = AsyncProvider<std::optional<AppSettings>>;

std::unique_ptr<AppSettingsProvider> makeAppSettingsProvider(DatabaseProvider& database, QObject* owner);

// Where the last write of the settings row stands.
class AppSettingsWriteState {
    Q_GADGET
    Q_PROPERTY(Status status MEMBER status CONSTANT)
    Q_PROPERTY(QString error MEMBER error CONSTANT)

public:
    enum class Status { Done, Busy, Failed };
    Q_ENUM(Status)

    Status status = Status::Done;
    QString error; // the failure's text when status is Failed

    bool operator==(const AppSettingsWriteState&) const = default;
};

// Writes the settings row and makes every reader of AppSettingsProvider reload it.
class AppSettingsNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)

public:
    AppSettingsNotifier(DatabaseProvider& database, AppSettingsProvider& settings, QObject* parent = nullptr);

    const AppSettingsWriteState& state() const { return m_state; }
    bool busy() const { return m_state.status == AppSettingsWriteState::Status::Busy; }
    bool failed() const { return m_state.status == AppSettingsWriteState::Status::Failed; }
    QString error() const { return m_state.error; }

    // Busy, then writes every column of the row with the record's id (no row changes when
    // there is none) and invalidates the settings provider: done. On failure the status holds
    // the error and the provider keeps its value. While writes overlap the status stays busy
    // until the last one ends.
    void updateSettings(const AppSettings& settings);

signals:
    void stateChanged(const DbSettings::AppSettingsWriteState& previous, const DbSettings::AppSettingsWriteState& next);

private:
    void setState(AppSettingsWriteState next);
    void finishOne(std::optional<QString> failure);

    DatabaseProvider& m_database;
    AppSettingsProvider& m_settings;
    AppSettingsWriteState m_state;
    int m_pendingWrites = 0;
    std::optional<QString> m_failure;
};

} // namespace DbSettings
