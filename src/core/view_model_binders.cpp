/*
 * Keeps the binder table reachable through a dynamic property on the QML engine, so a view model
 * can find it from the engine that created it. install must run before that engine creates its
 * first view model, since bindFromEngine stops the program when the property is missing.
 */
#include "core/view_model_binders.h"

#include <QQmlEngine>

namespace {
constexpr char kEngineProperty[] = "plenoraViewModelBinders";
}

bool ViewModelBinders::bind(QObject& viewModel) const
{
    const auto binder = m_binders.constFind(viewModel.metaObject());
    if (binder == m_binders.cend())
        return false;
    (*binder)(viewModel);
    return true;
}

void ViewModelBinders::install(QQmlEngine& engine)
{
    // The property holds a bare pointer and takes no ownership, so this table must live as long as
    // the engine creates view models.
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void ViewModelBinders::bindFromEngine(QObject& viewModel)
{
    const QQmlEngine* engine = qmlEngine(&viewModel);
    if (!engine)
        return;
    // A missing property reads as a null QObject*, which qobject_cast passes on as null.
    const auto* binders = qobject_cast<ViewModelBinders*>(engine->property(kEngineProperty).value<QObject*>());
    if (!binders)
        qFatal("View model %s was created by a QML engine that has no view-model binders installed",
               viewModel.metaObject()->className());
    if (!binders->bind(viewModel))
        qFatal("View model %s has no binder: add one to the registry's table in app/registry_binders.cpp",
               viewModel.metaObject()->className());
}
