#pragma once

#include "platform/file_chooser.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QQmlEngine;

// The file chooser of the application window: a Qt Quick FileDialog (the platform's native
// dialog where there is one), created for each request in the engine it is given.
class QmlFileChooser : public QObject, public FileChooser {
    Q_OBJECT

public:
    // `dialogComponent` is the QML component of the dialog: FileChooserDialog.qml, or any
    // component with FileDialog's properties, open(), accepted() and rejected().
    explicit QmlFileChooser(QUrl dialogComponent = defaultDialogComponent(), QObject* parent = nullptr);

    static QUrl defaultDialogComponent();

    // The engine that builds the dialogs; without one every request is answered with nothing.
    void setEngine(QQmlEngine* engine);

    void chooseOpenFile(const QString& filterName, const QStringList& extensions, Callback done) override;
    void chooseSaveFile(const QString& filterName, const QStringList& extensions, const QString& suggestedName,
                        Callback done) override;

    // The dialog of the request in progress, if any.
    QObject* openDialog() const { return m_dialog; }

private slots:
    void onDialogAccepted();
    void onDialogRejected();

private:
    void open(bool save, const QString& filterName, const QStringList& extensions, const QString& suggestedName,
              Callback done);
    void answerLater(Callback done);
    void finish(std::optional<QString> path);

    QUrl m_dialogComponent;
    QPointer<QQmlEngine> m_engine;
    // The request in progress.
    QPointer<QObject> m_dialog;
    Callback m_done;
    bool m_saving = false;
    QStringList m_extensions;
};
