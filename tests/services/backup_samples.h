/*
 * Holds the SQL rows of a sample store and the exact texts that exporting that store, or an empty
 * one, must give. Tests open a store with kSeed, export it and compare the bytes with kSeedBackup,
 * so a changed row needs the same change in the text, down to indentation and member order. The
 * rows are inserted in another order than the backup lists them: projects, tasks and history put
 * the later timestamp first, sections and subtasks the lower position. Subtask 1 is stored as 2
 * and exported as true.
 */
#pragma once

// A sample store and its backup text, shared by the backup tests. The raw literals live here
// because moc misreads an escaped quotation mark inside a raw string of the file it scans.

#include <QStringList>

// A store with two rows in each record table and a settings row, whose texts need every
// kind of escaping and some characters beyond ASCII.
inline const QStringList kSeed = {
    QStringLiteral("INSERT INTO Project VALUES (1, 'Alpha', 'Ligne 1' || char(10) || 'dit \"oui\" \\ non', "
                   "4280391411, 1000, 1100)"),
    QStringLiteral("INSERT INTO Project VALUES (2, 'Bêta ✓ 🚀', '', 4294901760, 2000, 2000)"),
    QStringLiteral("INSERT INTO Section VALUES (2, 1, 'Terminé', 4278255360, 'check', 1)"),
    QStringLiteral("INSERT INTO Section VALUES (1, 1, 'À faire', 4283215696, 'folder', 0)"),
    QStringLiteral("INSERT INTO Task VALUES (1, 1, 1, 'Écrire le plan', '', '', '', NULL, 0, 3000, 3000)"),
    QStringLiteral("INSERT INTO Task VALUES (2, 2, 1, 'Tab' || char(9) || 'stop' || char(1), 'd', '[\"urgent\"]', "
                   "'a/b', 1700000000000, 1, 4000, 4100)"),
    QStringLiteral("INSERT INTO Subtask VALUES (2, 2, 'second', 0, 1)"),
    QStringLiteral("INSERT INTO Subtask VALUES (1, 2, 'premier', 2, 0)"),
    QStringLiteral("INSERT INTO TaskHistory VALUES (1, 2, 'title', 'old', 'new', 5000)"),
    QStringLiteral("INSERT INTO TaskHistory VALUES (2, 2, 'section', '1', '2', 6000)"),
    QStringLiteral("INSERT INTO AppSettings VALUES (1, 4280391411, 4282682111, 4294940672, 4280391411, 4294967295, "
                   "NULL, '/home/zoé/logo.png', NULL, 'black', 'Zoé', 'Roboto', 'fr', 0, 'rounded', 'normal', 1)"),
};

// The backup of kSeed taken at the manual clock's start, byte for byte.
inline constexpr char kSeedBackup[] = R"json({
  "version": "1.0",
  "exportDate": "2025-06-15T10:00:00.000",
  "appSettings": {
    "id": 1,
    "primaryColor": 4280391411,
    "secondaryColor": 4282682111,
    "accentColor": 4294940672,
    "appBarColor": 4280391411,
    "cardColor": 4294967295,
    "backgroundImagePath": null,
    "logoPath": "/home/zoé/logo.png",
    "loginBackgroundImagePath": null,
    "loginLogoVariant": "black",
    "username": "Zoé",
    "fontFamily": "Roboto",
    "locale": "fr",
    "isDarkMode": false,
    "cardStyle": "rounded",
    "elementSize": "normal",
    "isZuvoLikeMode": true
  },
  "projects": [
    {
      "id": 2,
      "name": "Bêta ✓ 🚀",
      "description": "",
      "color": 4294901760,
      "createdAt": 2000,
      "updatedAt": 2000
    },
    {
      "id": 1,
      "name": "Alpha",
      "description": "Ligne 1\ndit \"oui\" \\ non",
      "color": 4280391411,
      "createdAt": 1000,
      "updatedAt": 1100
    }
  ],
  "sections": [
    {
      "id": 1,
      "projectId": 1,
      "name": "À faire",
      "color": 4283215696,
      "icon": "folder",
      "position": 0
    },
    {
      "id": 2,
      "projectId": 1,
      "name": "Terminé",
      "color": 4278255360,
      "icon": "check",
      "position": 1
    }
  ],
  "tasks": [
    {
      "id": 2,
      "sectionId": 2,
      "projectId": 1,
      "title": "Tab\tstop\u0001",
      "description": "d",
      "labels": "[\"urgent\"]",
      "notes": "a/b",
      "deadline": 1700000000000,
      "position": 1,
      "createdAt": 4000,
      "updatedAt": 4100
    },
    {
      "id": 1,
      "sectionId": 1,
      "projectId": 1,
      "title": "Écrire le plan",
      "description": "",
      "labels": "",
      "notes": "",
      "deadline": null,
      "position": 0,
      "createdAt": 3000,
      "updatedAt": 3000
    }
  ],
  "subtasks": [
    {
      "id": 1,
      "taskId": 2,
      "title": "premier",
      "isCompleted": true,
      "position": 0
    },
    {
      "id": 2,
      "taskId": 2,
      "title": "second",
      "isCompleted": false,
      "position": 1
    }
  ],
  "taskHistory": [
    {
      "id": 2,
      "taskId": 2,
      "changeType": "section",
      "oldValue": "1",
      "newValue": "2",
      "timestamp": 6000
    },
    {
      "id": 1,
      "taskId": 2,
      "changeType": "title",
      "oldValue": "old",
      "newValue": "new",
      "timestamp": 5000
    }
  ]
})json";

// The backup of a store without rows, taken at the same clock time as kSeedBackup. A missing
// settings row gives a null "appSettings", while a record table without rows still gives its
// member, with an empty array on one line. The text is a valid backup in its own right: importing
// it empties the five record tables, and the null leaves the stored settings as they are. It ends
// at the closing brace with no line break, since the export is compared with it as a whole. Once a
// settings row exists, "appSettings" is an object and this text no longer matches.
inline constexpr char kEmptyStoreBackup[] = R"json({
  "version": "1.0",
  "exportDate": "2025-06-15T10:00:00.000",
  "appSettings": null,
  "projects": [],
  "sections": [],
  "tasks": [],
  "subtasks": [],
  "taskHistory": []
})json";
