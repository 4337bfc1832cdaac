#pragma once

namespace tests {

/// Every control is on for mia, and the steps give each something to do within two minutes. The settings change comes
/// after the checks of half a minute, so that a control that a failure switched off must come back on by itself.
inline constexpr const char* EveryControl = R"({
    "start": "2024-03-04 15:00:00",
    "storage": "storage",
    "settings": {"ratingSystem": "PEGI", "temporaryWhiteList": true},
    "users": {
        "mia": {"sid": "S-1-5-21-1-2-3-1001",
                "computer": {"dayLimit": 7200},
                "internet": {"allowed": "07:00-21:00"},
                "applications": {"blackList": "poker", "limits": {"kart": {"dayLimit": 1800}}, "age": 12},
                "webSites": {"blackList": "casino.example", "deniedCategories": 22, "webActivity": true},
                "safeSearch": true,
                "searchActivity": true,
                "keyWords": {"words": "vodka"},
                "personalInfo": {"data": {"home address": "12 Elm Street"}},
                "downloads": {"blocked": 1},
                "socialNetworks": {"blackList": "eve", "forbidKeyWords": true}},
        "ben": {"sid": "S-1-5-21-1-2-3-1002"}},
    "categories": {"kart race": {"in": "games", "id": "10000000000000000000000000000001"}},
    "applications": {"kart": {"category": "kart race"}},
    "sites": {"horror.example": {"cloud": 22}, "games.example": {"categories": 22}}})";

inline constexpr const char* EveryControlActs = R"([
    {"logOn": "mia"},
    {"user": "mia", "launch": "poker"},
    {"user": "mia", "launch": "kart"},
    {"user": "mia", "get": "https://www.bing.com/search?q=owls"},
    {"user": "mia", "search": "https://www.bing.com/search?q=owls"},
    {"user": "mia", "get": "http://casino.example/"},
    {"user": "mia", "grant": "http://games.example/"},
    {"user": "mia", "visit": "http://games.example/"},
    {"user": "mia", "visit": "http://horror.example/"},
    {"user": "mia", "post": "http://prizes.example/", "body": ["vodka to 12 Elm ", "Street"]},
    {"user": "mia", "get": "http://prizes.example/a.txt", "response": {"body": {"hex": "4d5a900003000000"}}},
    {"user": "mia", "sendMessage": "vodka?", "to": "eve", "chain": "party"},
    {"at": "15:00:30", "change": {"users": {"ben": {"safeSearch": true}}}},
    {"addApplication": "explorer", "user": "mia"},
    {"at": "15:01:01", "logOff": "mia"}])";

/// What shows that the controls are still on for mia: with little left of her day and of kart's, both run out.
inline constexpr const char* EveryControlHolds = R"([
    {"at": "15:01:02", "logOn": "mia"},
    {"user": "mia", "launch": "poker"},
    {"user": "mia", "get": "https://www.bing.com/search?q=cats"},
    {"user": "mia", "get": "http://casino.example/"},
    {"user": "mia", "get": "http://horror.example/"},
    {"user": "mia", "post": "http://prizes.example/", "body": ["vodka"]},
    {"user": "mia", "launch": "kart"},
    {"at": "15:07:00", "logOff": "mia"}])";

/// What ben, whom no control covers, does while something goes wrong: each of mia's denials, which are none of his.
inline constexpr const char* UncoveredActs = R"([
    {"user": "ben", "get": "http://casino.example/"},
    {"user": "ben", "get": "http://horror.example/"},
    {"user": "ben", "get": "http://www.bing.com/search?q=owls"},
    {"user": "ben", "get": "https://www.bing.com/search?q=owls"},
    {"user": "ben", "post": "http://prizes.example/", "body": ["vodka to 12 Elm ", "Street"]},
    {"user": "ben", "get": "http://prizes.example/a.txt", "response": {"body": {"hex": "4d5a900003000000"}}},
    {"user": "ben", "sendMessage": "vodka?", "to": "eve", "chain": "party"},
    {"user": "ben", "viewMessage": "vodka!", "from": "eve"}])";

/// Lines of a social network that ben posts and is shown, each as it stands: one that the module cannot read, and one
/// of a network that it does not know.
inline constexpr const char* UncoveredLines[] = {"post|nevwork=facebook|page=im|from=eve|body=a",
                                                 "post|network=othernet|page=im|me=ben|to0=eve|body=hi",
                                                 "view|network=othernet|page=im|me=ben|from=eve|body=hi"};

}  // namespace tests
