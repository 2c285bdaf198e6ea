#!/usr/bin/env python3
"""Writes the stand-in stage templates of data/stages from data/map.json.

A stand-in is a room whose floor is not built yet: a drawn, boarded-up room
that says in the player's language that this part of the building is not open
yet (a closed curtain for the story scenes), a plate with its floor, and its
ways out (arrows, shaft arrows, doors, telepods, elevator rides and what the
room will do by itself), no puzzles. Each floor's work replaces its
files. The ground floor is never written here. Run once after a map change:

    python3 scripts/gen_stand_ins.py            # writes the missing stand-ins
    python3 scripts/gen_stand_ins.py --force    # rewrites every stand-in

A file whose root does not carry StandInRoomController is a real room and is
never touched. The pictures go to data/sprites.json under "stand_in/".
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
STAGES = os.path.join(DATA, "stages")
SPRITES = os.path.join(DATA, "sprites.json")

DIRECTIONS = ("left", "right", "up", "down")
# Inside the room's tap area (y -110 to 122): the HUD covers the rest.
ARROW_POS = {"left": [-78, 0], "right": [78, 0], "up": [0, 104], "down": [0, -98]}
SECOND_ARROW_SHIFT = {"left": [0, -40], "right": [0, -40], "up": [40, 0], "down": [40, 0]}
ARROW_COLLIDER = {"left": [16, 24], "right": [16, 24], "up": [24, 16], "down": [24, 16]}
# The pictures (data/art/stand_in/) and their words (data/text/system.xml).
ROOM_ART = "art/stand_in/sealed_room.svg"
STORY_ART = "art/stand_in/untold_scene.svg"
SIGN = {"label_box": [0, 1, 116, 28], "label_size": 7.5, "label_color": [40, 30, 22, 255]}
WORDS = {"label_color": [219, 229, 239, 255], "label_size": 7.5}
FLOOR_PLATE_POS = [-62, 110]
FLOOR_COLOURS = {
    "1F": [92, 84, 70], "2F": [70, 84, 96], "3F": [84, 96, 70], "4F": [96, 74, 70],
    "5F": [74, 70, 96], "6F": [70, 96, 92], "7F": [96, 92, 70], "8F": [90, 70, 90],
    "9F": [64, 78, 88], "RF": [60, 72, 100], "B1": [58, 54, 50], "story": [40, 40, 48],
    "final": [48, 36, 36],
}


def stage_sprite(sid):
    return "stand_in/%d" % sid


def button_sprite(kind, to):
    return "stand_in/%s_%d" % (kind, to)


def floor_sprite(floor):
    return "stand_in/floor_%s" % floor


def is_story(stage):
    return stage["floor"] in ("story", "final")


def floor_plate(stage):
    """The plate naming the floor, top left; story scenes have none."""
    if is_story(stage):
        return []
    return [{"name": "floor", "pos": FLOOR_PLATE_POS, "sprite": floor_sprite(stage["floor"]), "order": 1}]


def is_stand_in(path):
    try:
        with open(path, encoding="utf-8") as f:
            root = json.load(f)
    except (OSError, ValueError):
        return True
    return "StandInRoomController" in root.get("components", {})


class Room:
    """The objects of one stage id (one view of a shared template)."""

    def __init__(self, sid, stage, prefix):
        self.sid = sid
        self.stage = stage
        self.prefix = prefix  # path of the view's arrows/doors/... containers
        self.heights = {0: [], 1: [], 2: []}
        self.sprites = {}

    def path(self, *parts):
        return "/".join(p for p in parts if p)

    def note_heights(self, path, exit_):
        heights = exit_.get("heights")
        if heights is None:
            return
        for h in heights:
            self.heights[h].append(path)

    def arrows(self, container):
        """Arrow groups: one per arrow in the same direction (stairs objects)."""
        groups = []
        for d in DIRECTIONS:
            for i, e in enumerate(self.stage.get(d, [])):
                while len(groups) <= i:
                    groups.append({})
                groups[i][d] = e
        nodes = []
        no_step = self.stage["kind"] == "story"
        for gi, group in enumerate(groups):
            gname = "way" if gi == 0 else "way_%d" % (gi + 1)
            gpath = self.path(container, gname)
            fields = {}
            children = []
            shaft = any(e.get("shaft") for e in group.values())
            for d, e in group.items():
                to = e["to"]
                pos = list(ARROW_POS[d])
                if gi:
                    pos = [pos[0] + SECOND_ARROW_SHIFT[d][0], pos[1] + SECOND_ARROW_SHIFT[d][1]]
                node = {"name": d, "pos": pos, "sprite": "arrow_" + d, "order": 10,
                        "collider": ARROW_COLLIDER[d]}
                if no_step:
                    # The final episode walks without steps.
                    node["tap"] = "OnClickWithoutStep(%d)" % to
                elif e.get("shaft"):
                    node["tap"] = "OnClickArrowDepShaft(%d)" % to
                else:
                    node["tap"] = "OnClickWayPoint_%s" % d.capitalize()
                    fields["stage_id_by_button_" + d] = to
                if not no_step:
                    fields["goArrow" + d.capitalize()] = self.path(gpath, d)
                children.append(node)
                self.note_heights(self.path(gpath, d), e)
            group_node = {"name": gname}
            if not no_step:
                comp = "ShaftArrowController" if shaft else "ArrowController"
                group_node["components"] = {comp: fields}
            group_node["children"] = children
            nodes.append(group_node)
        return nodes

    def doors(self, container):
        nodes = []
        for i, e in enumerate(self.stage.get("doors", [])):
            to = e["to"]
            name = "door_%d" % to
            p = self.path(container, name)
            node = {"name": name, "pos": [-40 + 80 * i, -50], "order": 5, "collider": [36, 60]}
            if self.stage["kind"] == "elevator":
                node["sprite"] = "stand_in/mirai_door"
                node["animator"] = "door_slide"
                node["components"] = {"MiraiDoorController": {"goMiraiDoor": p, "stage_id": self.sid}}
                node["tap"] = "OnClickDoor(%d)" % to
            else:
                node["sprite"] = "stand_in/door"
                node["animator"] = "door_basic"
                node["components"] = {"DoorController": {"animDoor": p}}
                node["tap"] = "OnOpenDoor(%d)" % to
            nodes.append(node)
            self.note_heights(p, e)
        return nodes

    def buttons(self, container, key, kind, method, x, label, stages):
        nodes = []
        for i, e in enumerate(self.stage.get(key, [])):
            to = e["to"]
            name = "%s_%d" % (kind, to)
            sprite = button_sprite(kind, to)
            # Rides and telepods name the floor they go to (a telepod out of the
            # building says what it is); a room's own change says to go on.
            target = stages[str(to)]
            self.sprites[sprite] = label if label is not None and (kind == "then" or is_story(target)) \
                else target["floor"]
            nodes.append({"name": name, "pos": [x, 70 - 22 * i], "sprite": sprite, "order": 8,
                          "collider": [56 if kind != "then" else 70, 18],
                          "tap": "%s(%d)" % (method, to)})
            self.note_heights(self.path(container, name), e)
        return nodes


def build(template, ids, stages):
    stem = template[:-len(".json")]
    shared = len(ids) > 1
    views, view_ids = [], []
    base_children, arrow_children, door_children, button_children = [], [], [], []
    heights = {0: [], 1: [], 2: []}
    sprites = {}
    for sid in ids:
        stage = stages[str(sid)]
        view = "at_%d" % sid if shared else ""
        room = Room(sid, stage, view)
        arrows = room.arrows(room.path("arrows", view))
        doors = room.doors(room.path("doors", view))
        buttons = (room.buttons(room.path("buttons", view), "telepods", "pod", "OnClickTelepod", -48,
                                "@stand_in_telepod", stages)
                   + room.buttons(room.path("buttons", view), "elevator", "ride", "OnClickWithoutStep", 50, None,
                                  stages)
                   + room.buttons(room.path("buttons", view), "immediate", "then", "OnClickThen", 0,
                                  "@stand_in_go_on", stages))
        sprites.update(room.sprites)
        sprites[stage_sprite(sid)] = (sid, stage)
        if not is_story(stage):
            sprites[floor_sprite(stage["floor"])] = ("floor", stage["floor"])
        for h in heights:
            heights[h] += room.heights[h]
        if shared:
            view_node = {"name": view, "sprite": stage_sprite(sid), "order": 0}
            if floor_plate(stage):
                view_node["children"] = floor_plate(stage)
            base_children.append(view_node)
            arrow_children.append({"name": view, "children": arrows})
            door_children.append({"name": view, "children": doors})
            button_children.append({"name": view, "children": buttons})
            for c in ("base", "arrows", "doors", "buttons"):
                views.append("%s/%s" % (c, view))
                view_ids.append(sid)
        else:
            arrow_children, door_children, button_children = arrows, doors, buttons
    controller = {"goBase": "base", "goArrow": "arrows"}
    if views:
        controller["goStageViews"] = views
        controller["view_stage_ids"] = view_ids
    for h in (0, 1, 2):
        if heights[h]:
            controller["goAtHeight%d" % h] = heights[h]
    base = {"name": "base"}
    if shared:
        base["children"] = base_children
    else:
        base.update({"sprite": stage_sprite(ids[0]), "order": 0})
        if floor_plate(stages[str(ids[0])]):
            base["children"] = floor_plate(stages[str(ids[0])])
    names = ", ".join("%d %s" % (sid, stages[str(sid)]["name"]) for sid in ids)
    root = {
        "name": stem, "tag": "stage",
        "comment": "Stand-in for %s (%s): its ways out, no puzzles yet. Written by scripts/gen_stand_ins.py."
                   % (names, stages[str(ids[0])]["controller"]),
        "components": {"StandInRoomController": controller},
        "children": [base,
                     {"name": "arrows", "children": arrow_children},
                     {"name": "doors", "children": door_children},
                     {"name": "buttons", "children": button_children}],
    }
    return root, sprites


def pretty(value, indent=0):
    """JSON with short objects and arrays on one line, like the hand-written templates."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 150 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), pretty(v, indent + 2)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + pretty(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def sprite_entry(name, value):
    if isinstance(value, tuple) and value[0] == "floor":
        entry = {"size": [36, 14], "color": [27, 32, 41, 255], "shape": "roundrect", "label": value[1],
                 "file": "art/stand_in/floor_plate.svg", "label_box": [0, 0, 32, 12]}
        entry.update(WORDS)
    elif isinstance(value, tuple):
        sid, stage = value
        colour = FLOOR_COLOURS.get(stage["floor"], [70, 70, 70]) + [255]
        story = is_story(stage)
        entry = {"size": [180, 320], "color": colour, "shape": "rect",
                 "label": "@stand_in_story" if story else "@stand_in_closed",
                 "file": STORY_ART if story else ROOM_ART}
        entry.update(SIGN)
    else:
        kind = name[len("stand_in/"):].split("_")[0]
        files = {"pod": "telepod_button", "ride": "ride_button", "then": "go_on_button"}
        width = 70 if kind == "then" else 56
        entry = {"size": [width, 18], "color": [40, 40, 40, 230], "shape": "roundrect", "label": value,
                 "file": "art/stand_in/%s.svg" % files[kind], "label_box": [3 if kind != "then" else 0, 0.5, width - 16, 14]}
        entry.update(WORDS)
    return "  %s: %s" % (json.dumps(name), json.dumps(entry, ensure_ascii=False))


def write_sprites(sprites):
    with open(SPRITES, encoding="utf-8") as f:
        text = f.read()
    with open(SPRITES, "w", encoding="utf-8") as f:
        f.write(merge_sprites(text, sprites))


def merge_sprites(text, sprites):
    """Replaces the "stand_in/" lines of sprites.json, leaving every other line as it is."""
    sprites = dict(sprites)
    sprites["stand_in/door"] = None
    sprites["stand_in/mirai_door"] = None
    lines = text.rstrip("\n").split("\n")
    kept = [l for l in lines if not l.lstrip().startswith('"stand_in/')]
    assert kept[-1].strip() == "}", "sprites.json must end with a closing brace on its own line"
    body = kept[:-1]
    while body and body[-1].strip() == "":
        body.pop()
    if body and body[-1].rstrip().endswith(","):
        body[-1] = body[-1].rstrip()[:-1]
    new = []
    def natural(name):
        head, _, num = name[len("stand_in/"):].rpartition("_")
        if not head and num.isdigit():
            return ("", int(num), "")
        return (head, int(num), "") if num.isdigit() else (head, -1, num)
    for name in sorted(sprites, key=natural):
        value = sprites[name]
        if value is None:
            colour = [110, 80, 60, 255] if name == "stand_in/door" else [90, 110, 130, 255]
            new.append("  %s: %s" % (json.dumps(name), json.dumps(
                {"size": [36, 60], "color": colour, "shape": "rect",
                 "file": "art/%s.svg" % name})))
        else:
            new.append(sprite_entry(name, value))
    if len(body) > 1:
        body[-1] += ","
    out = body + [",\n".join(new), "}"]
    return "\n".join(out) + "\n"


def main():
    force = "--force" in sys.argv[1:]
    with open(os.path.join(DATA, "map.json"), encoding="utf-8") as f:
        stages = json.load(f)["stages"]
    by_template = {}
    for key, stage in stages.items():
        if stage["floor"] == "1F":
            continue
        by_template.setdefault(stage["template"], []).append(int(key))
    os.makedirs(STAGES, exist_ok=True)
    all_sprites = {}
    written = 0
    for template, ids in sorted(by_template.items()):
        ids.sort()
        root, sprites = build(template, ids, stages)
        path = os.path.join(STAGES, template)
        if os.path.exists(path) and not is_stand_in(path):
            continue  # a real room: its floor owns it
        all_sprites.update(sprites)
        if os.path.exists(path) and not force:
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(pretty(root) + "\n")
        written += 1
    write_sprites(all_sprites)
    print("%d stand-in templates written, %d pictures" % (written, len(all_sprites) + 2))


if __name__ == "__main__":
    main()
