#pragma once

class QLocale;

// Loads Qt's own translations for `locale`, so that the standard dialogs
// (the confirmation box's buttons and title) speak the user's language.
// Replaces the translations installed before. Returns false, leaving Qt's
// English, where none is installed for `locale`.
bool InstallQtTranslations(const QLocale& locale);
