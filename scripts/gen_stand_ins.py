#!/usr/bin/env python3
"""Writes the stand-in stage templates of data/stages from data/map.json.

A stand-in is a room whose floor is not built yet: a picture with the room's
name and its ways out (arrows, shaft arrows, doors, telepods, elevator rides and
what the room will do by itself), no puzzles. Each floor's work replaces its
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

    def buttons(self, container, key, kind, method, x, label):
        nodes = []
        for i, e in enumerate(self.stage.get(key, [])):
            to = e["to"]
            name = "%s_%d" % (kind, to)
            sprite = button_sprite(kind, to)
            self.sprites[sprite] = label % to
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
        buttons = (room.buttons(room.path("buttons", view), "telepods", "pod", "OnClickTelepod", -48, "pod %d")
                   + room.buttons(room.path("buttons", view), "elevator", "ride", "OnClickWithoutStep", 50,
                                  "ride %d")
                   + room.buttons(room.path("buttons", view), "immediate", "then", "OnClickThen", 0, "then %d"))
        sprites.update(room.sprites)
        sprites[stage_sprite(sid)] = (sid, stage)
        for h in heights:
            heights[h] += room.heights[h]
        if shared:
            base_children.append({"name": view, "sprite": stage_sprite(sid), "order": 0})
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
    if isinstance(value, tuple):
        sid, stage = value
        colour = FLOOR_COLOURS.get(stage["floor"], [70, 70, 70]) + [255]
        label = "%d %s: %s" % (sid, stage["floor"], stage["name"])
        entry = {"size": [180, 320], "color": colour, "shape": "rect", "label": label}
    else:
        entry = {"size": [56 if not value.startswith("then") else 70, 18], "color": [40, 40, 40, 230],
                 "shape": "roundrect", "label": value}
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
        return (head, int(num)) if num.isdigit() else (name, -1)
    for name in sorted(sprites, key=natural):
        value = sprites[name]
        if value is None:
            label = "door"
            colour = [110, 80, 60, 255] if name == "stand_in/door" else [90, 110, 130, 255]
            new.append("  %s: %s" % (json.dumps(name), json.dumps(
                {"size": [36, 60], "color": colour, "shape": "rect", "label": label})))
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
