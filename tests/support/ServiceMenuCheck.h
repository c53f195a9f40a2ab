#pragma once

#include <QString>

// What desktop-file-validate finds wrong with a KDE service menu, less what it says of every one:
// the desktop entry format gives MimeType, TryExec and Actions to applications only, where
// KDE's file managers read them in a menu of Type=Service too. Empty when nothing else is wrong.
QString ServiceMenuProblems(const QString& path);
