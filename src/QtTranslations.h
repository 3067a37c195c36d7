#pragma once

class QLocale;

// Loads Qt's own translations for `locale`, so that the standard dialogs
// (the confirmation box's buttons and title) speak the user's language.
// Returns false, leaving Qt's English in place, where none is installed.
bool InstallQtTranslations(const QLocale& locale);
