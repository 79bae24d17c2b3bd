#pragma once

#include "core/async_provider.h"

#include <QString>

#include <memory>

class PreferenceStore;
class TranslationService;

// The preference that remembers the interface language.
inline const QString kLocalePreferenceKey = QStringLiteral("plenora_locale");

// The stored interface language: the text under plenora_locale, "fr" when there is none.
// An entry that is not a text (edited by hand) counts as none rather than failing start-up.
QString storedLocale(const PreferenceStore& preferences);

// translationServiceProvider: puts the stored language into `service`. Start-up awaits it
// once so that the first frame is drawn in that language. It never fails.
std::unique_ptr<AsyncProvider<void>> makeTranslationServiceProvider(const PreferenceStore& preferences,
                                                                    TranslationService& service);
