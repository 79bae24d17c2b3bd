/*
 * Builds the JSON replies of a small project server and registers them as routes on a fake one.
 * Small helpers turn tables of rows into JSON objects, envelope() wraps them under "data", and
 * serve() ties each reply to its path. The levels are linked by ids counted up from the constants
 * in the header, so a row's position in its table decides its id. The upcoming and calendar
 * replies are derived from the tasks of the sub-action reply, so a change to those tasks shows in
 * all three.
 */
#include "support/sample_hierarchy.h"

#include <QDate>

#include <nlohmann/json.hpp>

namespace SampleHierarchy {

namespace {

using Reply = FakeHttpServer::Reply;
using Json = nlohmann::ordered_json;

// dump() gives compact UTF-8, so the accented names in this source must be UTF-8 too; invalid
// bytes would make it throw.
QByteArray text(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

// Gives {"status":200,"message":"OK","data":{key:value}}, the shape shared by the replies with a
// single member under "data".
QByteArray envelope(const char* key, Json value)
{
    return text({{"status", 200}, {"message", "OK"}, {"data", {{key, std::move(value)}}}});
}

// `count` children with ids from `firstId`, each with only its id: what a list counts.
Json placeholders(int count, qint64 firstId = 1000)
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i)
        items.push_back({{"id", firstId + i}});
    return items;
}

// One line of a table. The id is not here: rows() derives it from the position.
struct Row {
    const char* name; // nullptr: no name
    const char* status;
    int progress;     // -1: no progress
    int children;
};

// Leaves out the name or progress key altogether when the row has none, so that a client meets a
// missing member and not a null one.
Json item(qint64 id, const Row& row, const char* childrenKey)
{
    Json json{{"id", id}, {"status", row.status}};
    if (row.name)
        json["name"] = row.name;
    if (row.progress >= 0)
        json["progress"] = row.progress;
    // Children ids start at a hundred times the parent's: action 101 with 12 children gets 10100
    // to 10111. These are fillers for counting, not the ids of the detailed rows such as 201.
    json[childrenKey] = placeholders(row.children, id * 100);
    return json;
}

// Ids run on from firstId in table order: with 101, the third row becomes 103. Inserting a row in
// the middle therefore shifts the ids after it, including any that a header constant names.
Json rows(qint64 firstId, const QList<Row>& list, const char* childrenKey, const char* color)
{
    Json items = Json::array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        Json json = item(firstId + i, list[i], childrenKey);
        json["color"] = color;
        items.push_back(std::move(json));
    }
    return items;
}

// A null name, type, description or color leaves its key out; the other members are written for
// every project.
Json project(qint64 id, const char* name, const char* type, const char* description, const char* color,
             const char* status, int progress, int actions, const char* createdAt)
{
    Json json{{"id", id},
              {"status", status},
              {"progress", progress},
              {"actions", placeholders(actions, id * 100)},
              {"created_at", createdAt}};
    if (name)
        json["name"] = name;
    if (type)
        json["type"] = type;
    if (description)
        json["description"] = description;
    if (color)
        json["color"] = color;
    return json;
}

Json projects()
{
    // The order counts: projectReply() and emptyProjectReply() pick projects by index, 0 and 1,
    // and the creation dates go down by one day per row. Three rows are "completed", the number
    // that dashboardStatsReply() states.
    return Json::array({
        project(1, "Refonte du site web", "développement",
                "Nouvelle charte graphique, migration du CMS et refonte des pages produits", "#3B82F6", "in_progress",
                40, 12, "2025-06-14T09:00:00Z"),
        project(2, "Campagne de rentrée", "marketing",
                "Affiches, réseaux sociaux, courriels aux clients fidèles, partenariats avec les libraires du "
                "quartier et un jeu-concours pour la fin du mois de septembre",
                "#EC4899", "pending", 0, 0, "2025-06-13T09:00:00Z"),
        project(3, "Bilan comptable 2024", "finance", nullptr, "#10B981", "completed", 100, 4,
                "2025-06-12T09:00:00Z"),
        project(4, "Application mobile de suivi des livraisons pour les entrepreneurs indépendants", "web",
                "Type inconnu et couleur en minuscules", "#8b5cf6", "in_progress", 65, 7, "2025-06-11T09:00:00Z"),
        project(5, "Formation React", "formation", "Trois sessions pour l'équipe", "#06B6D4", "pending", 10, 3,
                "2025-06-10T09:00:00Z"),
        project(6, "Déménagement", "personnel", "Cartons, transporteur, changement d'adresse", "#F59E0B",
                "in_progress", 75, 5, "2025-06-09T09:00:00Z"),
        project(7, "Recrutement", "professionnel", "Deux développeurs", "#EF4444", "pending", 0, 2,
                "2025-06-08T09:00:00Z"),
        project(8, "Budget 2025", "finance", "Prévisions trimestrielles", "#84CC16", "completed", 100, 3,
                "2025-06-07T09:00:00Z"),
        project(9, "Blog de l'entreprise", "general", "Un article par semaine", "#6366F1", "in_progress", 20, 6,
                "2025-06-06T09:00:00Z"),
        project(10, "Salon professionnel", "marketing", "Stand, goodies et démonstrations", "#F97316",
                "in_progress", 55, 8, "2025-06-05T09:00:00Z"),
        project(11, "Archives", "autre", "Numérisation des dossiers papier", "#64748B", "completed", 100, 1,
                "2025-06-04T09:00:00Z"),
        project(12, nullptr, nullptr, nullptr, "bleu", "pending", 0, 0, "2025-06-03T09:00:00Z"),
    });
}

} // namespace

QByteArray projectListReply()
{
    return envelope("projects", projects());
}

QByteArray projectReply()
{
    // Twelve rows, as kRowsPerLevel says. The first gets id 101 and has the name, status, progress
    // and number of children that actionReply() gives for that action. The fourth has no progress
    // and the sixth no name.
    const QList<Row> actions{
        {"Maquettes", "completed", 100, 12},
        {"Développement du front", "in_progress", 40, 5},
        {"Migration du contenu", "pending", 0, 0},
        {"Recette", "pending", -1, 2},
        {"Un nom d'action bien trop long pour tenir sur une seule ligne de la liste des actions du projet",
         "pending", 0, 1},
        {nullptr, "in_progress", 60, 3},
        {"Référencement", "pending", 0, 4},
        {"Accessibilité", "in_progress", 25, 2},
        {"Hébergement", "completed", 100, 1},
        {"Formation des rédacteurs", "pending", 0, 2},
        {"Mise en production", "pending", 0, 3},
        {"Bilan", "pending", 0, 0},
    };
    // Starts from the list's own entry, so that list and detail agree on name, colour and
    // progress; the placeholder actions are then replaced by full rows.
    Json json = projects().at(0);
    json["actions"] = rows(kActionId, actions, "sub_actions", "#3B82F6");
    return envelope("project", std::move(json));
}

QByteArray emptyProjectReply()
{
    Json json = projects().at(1);
    // An explicit empty array, so the member is sent as [] and not as null.
    json["actions"] = Json::array();
    return envelope("project", std::move(json));
}

QByteArray actionReply()
{
    const QList<Row> subActions{
        {"Page d'accueil", "completed", 100, 12},
        {"Fiche produit", "in_progress", 50, 4},
        {"Panier", "pending", 0, 0},
        {"Tunnel de commande", "pending", -1, 6},
        {"Espace client", "in_progress", 30, 3},
        {"Pages légales", "completed", 100, 2},
        {"Blog", "pending", 0, 5},
        {"Recherche", "pending", 0, 1},
        {"Contact", "pending", 0, 2},
        {"Erreur 404", "pending", 0, 1},
        {"Version mobile", "in_progress", 10, 8},
        {"Impression", "pending", 0, 0},
    };
    Json json{{"id", kActionId}, {"name", "Maquettes"}, {"status", "completed"}, {"progress", 100}};
    // Full rows from id 201, whose first entry is the sub-action that subActionReply() details.
    json["sub_actions"] = rows(kSubActionId, subActions, "tasks", "#10B981");
    return envelope("action", std::move(json));
}

QByteArray subActionReply()
{
    struct Task {
        const char* name;
        const char* status;
        const char* dueDate; // nullptr: none
    };
    // Ids run from 301 in this order, so the first two rows must stay the completed task and the
    // overdue one that the header constants name. Dates come as a plain day, a day with a time,
    // none, or a word that is no date.
    const QList<Task> tasks{
        {"Rédiger le cahier des charges", "completed", "2025-06-10"},
        {"Valider les maquettes avec le client", "pending", "2025-06-10"},
        {"Préparer la démonstration", "pending", "2025-06-15"},
        {"Envoyer le compte rendu", "in_progress", "2025-06-20T14:00:00Z"},
        {"Choisir les photos", "pending", nullptr},
        {"Relire les textes", "pending", "demain"},
        {"Intégrer le carrousel", "pending", "2025-07-01"},
        {"Tester sur téléphone", "pending", "2025-07-02"},
        {"Optimiser les images", "completed", "2025-06-01"},
        {"Corriger les liens", "pending", "2025-07-05"},
        {"Mettre à jour le plan du site", "pending", "2025-07-08"},
        {"Archiver les anciennes pages", "pending", "2025-07-10"},
    };
    Json list = Json::array();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        Json json{{"id", kCompletedTaskId + i}, {"name", tasks[i].name}, {"status", tasks[i].status}, {"color", "#F59E0B"}};
        // A task without a date has no due_date key at all.
        if (tasks[i].dueDate)
            json["due_date"] = tasks[i].dueDate;
        list.push_back(std::move(json));
    }
    Json json{{"id", kSubActionId}, {"name", "Page d'accueil"}, {"status", "in_progress"}, {"progress", 20}};
    json["tasks"] = std::move(list);
    return envelope("sub_action", std::move(json));
}

QByteArray dashboardStatsReply()
{
    // Fixed figures, not computed from the sample rows; they agree among themselves, 17 completed
    // and 31 pending making 48.
    return envelope("stats", {{"total_projects", 12},
                              {"completed_projects", 3},
                              {"total_tasks", 48},
                              {"completed_tasks", 17},
                              {"pending_tasks", 31},
                              {"overdue_tasks", 4}});
}

namespace {

// The tasks of sub-action 201 that have a date, each linked up to project 1 as the calendar
// sends them.
Json datedTasks()
{
    const Json project{{"id", kProjectId}, {"name", "Refonte du site web"}, {"color", "#3B82F6"}};
    const Json link{{"id", kSubActionId},
                    {"name", "Page d'accueil"},
                    {"action", {{"id", kActionId}, {"project", project}}}};
    // Held in a named variable because the loop below walks references into it.
    const Json reply = Json::parse(subActionReply().toStdString());
    Json tasks = Json::array();
    for (Json task : reply["data"]["sub_action"]["tasks"]) {
        // The first ten characters are the day: "2025-06-20T14:00:00Z" gives "2025-06-20". A
        // missing date gives an empty string and "demain" stays as it is; neither parses, so ten
        // of the twelve tasks remain.
        const std::string due = task.value("due_date", std::string()).substr(0, 10);
        if (QDate::fromString(QString::fromStdString(due), Qt::ISODate).isValid()) {
            task["sub_action"] = link;
            tasks.push_back(std::move(task));
        }
    }
    return tasks;
}

} // namespace

QByteArray upcomingReply()
{
    // Written without envelope() because "data" has two members here. All the dated tasks go under
    // upcoming_tasks, whatever their date or status, and overdue_tasks is an empty array.
    return text({{"status", 200}, {"data", {{"upcoming_tasks", datedTasks()}, {"overdue_tasks", Json::array()}}}});
}

QByteArray calendarReply()
{
    Json byDate = Json::object();
    // A new key starts as null and push_back turns it into an array. Tasks 301 and 302 share
    // 2025-06-10, so ten tasks fall under nine days. Days appear in order of first use, not
    // sorted: 2025-06-01 comes after 2025-07-02.
    for (const Json& task : datedTasks())
        byDate[task["due_date"].get<std::string>().substr(0, 10)].push_back(task);
    return envelope("tasks_by_date", std::move(byDate));
}

// Details are served for projects 1 and 2, action 101 and sub-action 201 alone; the other ids in
// the lists get no route here. The replies are built once, during this call.
void serve(FakeHttpServer& server)
{
    server.always("GET", QStringLiteral("/api/dashboard/stats"), Reply::json(200, dashboardStatsReply()));
    server.always("GET", QStringLiteral("/api/dashboard/upcoming"), Reply::json(200, upcomingReply()));
    server.always("GET", QStringLiteral("/api/dashboard/calendar"), Reply::json(200, calendarReply()));
    server.always("GET", QStringLiteral("/api/projects"), Reply::json(200, projectListReply()));
    server.always("GET", QStringLiteral("/api/projects/%1").arg(kProjectId), Reply::json(200, projectReply()));
    server.always("GET", QStringLiteral("/api/projects/%1").arg(kEmptyProjectId),
                  Reply::json(200, emptyProjectReply()));
    server.always("GET", QStringLiteral("/api/actions/%1").arg(kActionId), Reply::json(200, actionReply()));
    server.always("GET", QStringLiteral("/api/sub-actions/%1").arg(kSubActionId), Reply::json(200, subActionReply()));
}

} // namespace SampleHierarchy
