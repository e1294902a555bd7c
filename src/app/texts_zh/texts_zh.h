#pragma once
#include <QString>

struct Edition;
enum class LinkText : int;
enum class AppText : int;

// The Chinese edition: its texts and its switches.
const Edition& chinese_edition();

QString zh_link_text(LinkText id);
QString zh_app_text(AppText id);
