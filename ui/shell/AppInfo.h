// The texts that name the software and its maker, from the application
// information file "AppConfig.ini" beside the executable, section "AppInfo".
#pragma once

#include <QString>

enum AppInfoKey {
    kAppCompany = 0,      // read by nothing
    kAppVersion = 1,      // read by nothing
    kAppSoftwareName = 2, // the first part of the main window's title
    kAppAboutTitle = 3,   // the about box's caption
    kAppAboutVersion = 4, // about box control 1097
    kAppAboutLtd = 5,     // about box control 1098
    kAppHttp = 6,         // about box control 1099
    kAppCopyright = 7,    // about box control 1100
};

// The full path of the information file.
QString AppInfoPath();

// The value of key number 0 to 7 (at most 259 characters); empty when the
// file, the section or the key is missing, or for any other number.
QString GetAppInfo(int number);
