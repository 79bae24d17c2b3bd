#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QQmlEngine;

// Hands each view model that QML creates the services of the application it runs in: one
// binder per view-model type, each filling that type's Services struct. The application
// installs its table on its QML engine; a view model asks for its services when QML begins
// to build it (classBegin), before any binding reads it. The table is filled in the
// application layer, so view models never know the registry.
class ViewModelBinders : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Binds each view model of type `ViewModel` (exactly that type, not its subclasses) with
    // `bind(viewModel)` when it is created.
    template <typename ViewModel, typename Bind>
    void add(Bind bind)
    {
        m_binders.insert(&ViewModel::staticMetaObject,
                         [bind](QObject& viewModel) { bind(static_cast<ViewModel&>(viewModel)); });
    }

    // Gives `viewModel` its services; false when the table has no binder for its type.
    bool bind(QObject& viewModel) const;
    QList<const QMetaObject*> types() const { return m_binders.keys(); }

    void install(QQmlEngine& engine);
    // Binds `viewModel` through the table of the engine that created it. A view model built
    // by a test has no engine and keeps the services it was given; one that QML created with
    // no binder for its type would run without services, so the program stops there, naming
    // the type.
    static void bindFromEngine(QObject& viewModel);

private:
    QHash<const QMetaObject*, std::function<void(QObject&)>> m_binders;
};
