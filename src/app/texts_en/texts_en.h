#pragma once
#include <QString>

struct Edition;
enum class LinkText : int;
enum class AppText : int;

// The English edition: its texts and its switches.
const Edition& english_edition();

QString en_link_text(LinkText id);
QString en_app_text(AppText id);
