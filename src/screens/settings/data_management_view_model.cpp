#include "screens/settings/data_management_view_model.h"

#include "core/view_model_binders.h"
#include "platform/clipboard.h"
#include "providers/translation_lookup.h"

DataManagementViewModel::DataManagementViewModel(QObject* parent) : QObject(parent) {}

DataManagementViewModel::DataManagementViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void DataManagementViewModel::setServices(Services services)
{
    m_services = services;
    if (m_services.translations) {
        // The question is worded in the current language while it shows.
        connect(m_services.translations, &TranslationLookup::languageChanged, this,
                &DataManagementViewModel::confirmationChanged);
    }
}

void DataManagementViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void DataManagementViewModel::componentComplete()
{
    loadStatistics();
}

QString DataManagementViewModel::t(const char* key, const QString& fallback) const
{
    return m_services.translations ? m_services.translations->t(QString::fromLatin1(key), fallback) : fallback;
}

QString DataManagementViewModel::confirmTitle() const
{
    return t("import_data", QStringLiteral("Importer des données"));
}

QString DataManagementViewModel::confirmMessage() const
{
    return t("import_warning_msg",
             QStringLiteral("Cette action va ÉCRASER toutes vos données actuelles. Assurez-vous d'avoir exporté vos "
                            "données si nécessaire.\n\nVoulez-vous continuer ?"));
}

QString DataManagementViewModel::confirmText() const
{
    return t("continue", QStringLiteral("Continuer"));
}

QString DataManagementViewModel::cancelText() const
{
    return t("cancel", QStringLiteral("Annuler"));
}

QColor DataManagementViewModel::confirmColor()
{
    // The orange of every warning about replacing the store.
    return QColor::fromRgba(0xFFFF9800);
}

void DataManagementViewModel::loadStatistics()
{
    if (!m_services.backup)
        return;
    m_services.backup->getDataStatistics(this, [this](Result<DataBackup::Statistics> counted) {
        // A failure is not reported: the counts stay as they were (0 at first).
        if (counted)
            m_statistics = std::move(counted).value();
        // Set after a failed read too, so loading ends with the first answer whatever it was.
        m_statisticsRead = true;
        emit statisticsChanged();
    });
}

void DataManagementViewModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void DataManagementViewModel::setOutcome(const QString& message, const QString& savedPath)
{
    if (message == m_message && savedPath == m_savedPath)
        return;
    m_message = message;
    m_savedPath = savedPath;
    emit outcomeChanged();
}

void DataManagementViewModel::continueVisit()
{
    if (!m_noticeShown)
        return;
    m_noticeShown = false;
    emit noticeShownChanged();
}

void DataManagementViewModel::exportData()
{
    if (m_busy || !m_services.backup)
        return;
    setBusy(true);
    // Drops the path along with the message, so after a failed export no earlier file is offered
    // for copying.
    setOutcome(QString(), QString());
    // Both texts are looked up before the job starts, so its outcome keeps the language of that
    // moment even if the user switches meanwhile.
    const QString success = t("export_success_msg", QStringLiteral("Données exportées avec succès !"));
    const QString failure = t("export_error_msg", QStringLiteral("Erreur lors de l'export:"));
    m_services.backup->exportToFile(this, [this, success, failure](Result<QString> written) {
        setBusy(false);
        if (written)
            setOutcome(success, written.value());
        else
            setOutcome(failure + QLatin1Char(' ') + written.error(), QString());
    });
}

void DataManagementViewModel::importData()
{
    if (m_busy || m_confirming || !m_services.backup)
        return;
    m_confirming = true;
    emit confirmationChanged();
}

void DataManagementViewModel::answerConfirmation(bool confirmed)
{
    if (!m_confirming)
        return;
    // Lowered before the import starts, so a second answer to the same question stops at the check
    // above.
    m_confirming = false;
    emit confirmationChanged();
    if (confirmed)
        runImport();
}

void DataManagementViewModel::runImport()
{
    // Checked again because exportData does not look at m_confirming: an export may have started
    // while the question was open, and the confirmed import is then dropped.
    if (m_busy)
        return;
    setBusy(true);
    // The path of an earlier export stays: that file still holds the data as it was.
    setOutcome(QString(), m_savedPath);
    const QString success = t("import_success_msg", QStringLiteral("Données importées avec succès !"));
    const QString failure = t("import_error_msg", QStringLiteral("Erreur lors de l'import:"));
    m_services.backup->importFromFile(this, [this, success, failure](Result<void> imported) {
        setBusy(false);
        if (!imported) {
            // The space is added here because the text ends with its colon: an error "x" reads
            // "Erreur lors de l'import: x".
            setOutcome(failure + QLatin1Char(' ') + imported.error(), m_savedPath);
            return;
        }
        setOutcome(success, m_savedPath);
        // The counts on show predate the import. The message is already out by now and does not
        // wait for this read.
        loadStatistics();
    });
}

void DataManagementViewModel::copySavedPath()
{
    if (savedPath().isEmpty() || !m_services.clipboard)
        return;
    m_services.clipboard->setText(savedPath());
    emit messageRequested(t("path_copied_msg", QStringLiteral("Chemin copié !")));
}
