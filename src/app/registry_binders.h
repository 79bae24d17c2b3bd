#pragma once

class AppContext;
class ViewModelBinders;

// The one place where view models created by QML get their services from the registry: one
// row per view-model type, its Services struct filled as the type names its members. A type
// QML creates without a row here stops the program when it is created.
void addRegistryBinders(ViewModelBinders& binders, AppContext& registry);
