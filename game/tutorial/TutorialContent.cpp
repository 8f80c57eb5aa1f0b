/*
 * Describes the tutorial's components to the content loader and, once content is loaded, rejects
 * tutorials whose completion cascade could never end. Registration binds the field names used in
 * content to members, with the fields shared by every kind of step added through one helper. The
 * check builds each scene file and each template in a throwaway scene, collects the steps of its
 * tutorial controllers and runs a depth-first search over their checkpoint relation. The first
 * cycle found is thrown as a JsonError naming the place in the content and the chain of steps.
 */
#include "game/tutorial/TutorialContent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/JsonReader.h"
#include "game/hub/BarEventZone.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/Room.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/tutorial/BattleTutorialTarget.h"
#include "game/tutorial/BuyNewSlotTutorialTarget.h"
#include "game/tutorial/MineDNATutorialTarget.h"
#include "game/tutorial/OpenRoomTutorialTarget.h"
#include "game/tutorial/SpotTutorialTarget.h"
#include "game/tutorial/TutorialArrow.h"
#include "game/tutorial/TutorialArrowPath.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialLocker.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/tutorial/TutorialTargetArrow.h"
#include "game/tutorial/UpgradeMutantTutorialTarget.h"

namespace {

// Adds the fields of the TutorialTarget base to the builder of a concrete kind. The builder comes
// back still typed for T, so the caller can go on chaining fields that only T has. A field added
// to the base has to be listed here to be readable for every kind.
template <typename T>
TypeBuilder<T> TargetFields(TypeBuilder<T> b) {
    b.Field("playerStorageSO", &TutorialTarget::playerStorageSO)
        .Field("WorldType", &TutorialTarget::WorldType)
        .Field("Priority", &TutorialTarget::Priority)
        .Field("CompleteTargetPriority", &TutorialTarget::CompleteTargetPriority)
        .Field("IsCompleted", &TutorialTarget::IsCompleted)
        .Field("CanCompleted", &TutorialTarget::CanCompleted)
        .Field("UseAdditionalArrow", &TutorialTarget::UseAdditionalArrow)
        .Field("Necessary", &TutorialTarget::Necessary)
        .Field("AdditionalArrowOffset", &TutorialTarget::AdditionalArrowOffset);
    return b;
}

// Walks up from the object and puts each parent's name in front, so the root comes first: a Step
// under Tutorial under Hub gives "Hub/Tutorial/Step".
std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name;
    for (engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

std::string StepName(const TutorialTarget& step) {
    return ObjectPath(step.gameObject()) + " (priority " + std::to_string(step.Priority) + ")";
}

// Completing a step completes every other step that names it as checkpoint, and so on; a
// cycle in that relation (other than a step naming itself) would never end. Returns the
// steps of the first cycle found, in cascade order, or an empty list.
std::vector<const TutorialTarget*> FindCycle(const std::vector<TutorialTarget*>& steps) {
    std::vector<const TutorialTarget*> list;
    // Null entries are dropped here, because the search below dereferences every step without
    // checking.
    for (const TutorialTarget* s : steps) {
        if (s)
            list.push_back(s);
    }
    // Edges: a step -> the steps that name its priority as checkpoint (other priorities).
    auto next = [&](const TutorialTarget* from) {
        // Leaving out equal priorities mirrors TutorialTarget::SetCompleted, which skips them in
        // its cascade; a step that is its own checkpoint is therefore legal. The two conditions
        // must stay in agreement, or the check would reject harmless content or let an endless
        // cascade through.
        std::vector<const TutorialTarget*> out;
        for (const TutorialTarget* s : list) {
            if (s->CompleteTargetPriority == from->Priority && s->Priority != from->Priority)
                out.push_back(s);
        }
        return out;
    };
    // None is not yet visited, Open is on the current search path, Done is fully explored without
    // finding a cycle. None comes first so that a step looked up in the map for the first time
    // starts with it.
    enum class Mark { None, Open, Done };
    std::map<const TutorialTarget*, Mark> marks;
    std::vector<const TutorialTarget*> stack;
    std::vector<const TutorialTarget*> cycle;
    // Depth-first search that returns true as soon as a cycle is stored. Example: step A has
    // priority 1 and checkpoint 2, step B has priority 2 and checkpoint 1. Visiting A opens it and
    // leads to B, whose next step A is still Open, so the cycle becomes A, B, A.
    std::function<bool(const TutorialTarget*)> visit = [&](const TutorialTarget* s) {
        marks[s] = Mark::Open;
        stack.push_back(s);
        for (const TutorialTarget* n : next(s)) {
            if (marks[n] == Mark::Open) {
                // The stack may begin with steps that merely lead into the cycle; copying from the
                // first occurrence of n cuts them off, and adding n again closes the loop for the
                // message.
                auto it = std::find(stack.begin(), stack.end(), n);
                cycle.assign(it, stack.end());
                cycle.push_back(n);
                return true;
            }
            if (marks[n] == Mark::None && visit(n))
                return true;
        }
        // Only a step with no cycle behind it gets here. Done lets later searches skip it, so
        // shared branches are explored once.
        stack.pop_back();
        marks[s] = Mark::Done;
        return false;
    };
    // One start is not enough, since a cycle need not be reachable from the first step.
    for (const TutorialTarget* s : list) {
        if (marks[s] == Mark::None && visit(s))
            return cycle;
    }
    return {};
}

// The checkpoint cycle of the first controller in the scene that has one, as a message.
std::string TutorialProblem(const engine::Scene& scene, const TutorialController** where) {
    // Each controller is searched on its own, as a cascade only looks up steps in its own
    // controller's list.
    for (TutorialController* controller : scene.FindObjectsOfType<TutorialController>(true)) {
        std::vector<const TutorialTarget*> cycle = FindCycle(controller->tutorialTargets);
        if (cycle.empty())
            continue;
        std::string text = "tutorial checkpoints form a cycle: ";
        for (size_t i = 0; i < cycle.size(); ++i)
            text += (i ? " -> " : "") + StepName(*cycle[i]);
        *where = controller;
        return text;
    }
    return {};
}

// Throws on the first problem, scenes before templates, so later files go unchecked until that one
// is corrected.
void CheckTutorial(const ContentLoader& loader) {
    for (const std::string& file : loader.SceneFiles()) {
        std::string problem;
        std::string where = "/objects";
        {
            // The scratch scene lives only in this block. The problem text and the location are
            // plain strings declared outside it, so they outlast the objects they describe; the
            // controller pointer must not be used after the block.
            engine::Scene scratch("tutorial-check");
            scratch.BeginBatch();
            std::vector<engine::GameObject*> roots = loader.BuildScene(scratch, file);
            const TutorialController* controller = nullptr;
            problem = TutorialProblem(scratch, &controller);
            if (controller) {
                // The error location is the index of the root object that holds the controller:
                // one nested under the fourth root gives "/objects/3". If no root matches, the
                // location stays at "/objects".
                engine::Transform* root = &controller->transform();
                while (root->parent())
                    root = root->parent();
                for (size_t i = 0; i < roots.size(); ++i) {
                    if (&roots[i]->transform() == root)
                        where = "/objects/" + std::to_string(i);
                }
            }
        }
        if (!problem.empty())
            throw engine::JsonError((loader.ContentDir() / file).generic_string(), where, problem);
    }
    // Templates are built one at a time, so a cycle is found here only among steps wired together
    // within a single template. The error points at the template by name instead of by index.
    for (const std::string& name : loader.TemplateNames()) {
        std::string problem;
        {
            engine::Scene scratch("tutorial-check");
            scratch.BeginBatch();
            loader.BuildTemplate(scratch, name, nullptr);
            const TutorialController* controller = nullptr;
            problem = TutorialProblem(scratch, &controller);
        }
        if (!problem.empty())
            throw engine::JsonError((loader.ContentDir() / "templates").generic_string(),
                                    "/templates/" + name, problem);
    }
}

}  // namespace

void RegisterTutorialContent(ComponentRegistry& r) {
    r.Register<TutorialController>("TutorialController")
        .Field("tutorialTargets", &TutorialController::tutorialTargets);

    // For each kind of step the shared fields go in first, followed by its own; a kind with
    // nothing of its own stops after the shared ones.
    TargetFields(r.Register<SpotTutorialTarget>("SpotTutorialTarget"))
        .Field("eventZone", &SpotTutorialTarget::eventZone);
    TargetFields(r.Register<MineDNATutorialTarget>("MineDNATutorialTarget"))
        .Field("miningZone", &MineDNATutorialTarget::miningZone);
    TargetFields(r.Register<OpenRoomTutorialTarget>("OpenRoomTutorialTarget"))
        .Field("parentRoom", &OpenRoomTutorialTarget::parentRoom)
        .Field("bodyTarget", &OpenRoomTutorialTarget::bodyTarget);
    TargetFields(r.Register<BattleTutorialTarget>("BattleTutorialTarget"))
        .Field("bodyTarget", &BattleTutorialTarget::bodyTarget)
        .Field("eventZone", &BattleTutorialTarget::eventZone);
    TargetFields(r.Register<BuyNewSlotTutorialTarget>("BuyNewSlotTutorialTarget"));
    TargetFields(r.Register<UpgradeMutantTutorialTarget>("UpgradeMutantTutorialTarget"))
        .Field("bodyTarget", &UpgradeMutantTutorialTarget::bodyTarget)
        .Field("TargetMutant", &UpgradeMutantTutorialTarget::TargetMutant);

    r.Register<TutorialArrow>("TutorialArrow")
        .Field("distanceForShow", &TutorialArrow::distanceForShow)
        .Field("offsetPosition", &TutorialArrow::offsetPosition)
        .Field("arrowTransform", &TutorialArrow::arrowTransform)
        .Field("tutorialTargetArrow", &TutorialArrow::tutorialTargetArrow);
    r.Register<TutorialTargetArrow>("TutorialTargetArrow")
        .Field("bodyContainer", &TutorialTargetArrow::bodyContainer);
    r.Register<TutorialArrowPath>("TutorialArrowPath")
        .Field("useLineRenderer", &TutorialArrowPath::useLineRenderer)
        .Field("updateDelay", &TutorialArrowPath::updateDelay)
        .Field("smoothMoveLerp", &TutorialArrowPath::smoothMoveLerp)
        .Field("height", &TutorialArrowPath::height)
        .Field("lineRendererOffset", &TutorialArrowPath::lineRendererOffset)
        .Field("pathRenderer", &TutorialArrowPath::pathRenderer)
        .Field("targetTransform", &TutorialArrowPath::targetTransform);
    r.Register<TutorialLocker>("TutorialLocker").Field("gameObjects", &TutorialLocker::gameObjects);

    // The check needs finished content to build scenes from, so it is handed over as a callback
    // instead of running during registration.
    r.AfterLoad([](const ContentLoader& loader) { CheckTutorial(loader); });
}
