# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The fixed game rules the content is built around, and the shared asset paths."""

FPS = 60
DT = 1.0 / FPS
START_FRAME = 61          # the run starts (and traffic is set up) 1 s after the first frame
STOPPER_HOLD = 6.0        # seconds of game time at a stopper
PLATFORM_SPEED = 5.0      # a platform approach slows the train to this
PLATFORM_DRAG = 1.3       # throttle lost per second on the approach
THROTTLE_RELEASE = 2.0    # throttle lost per second while held or released
FINISH_HOLD = 3.0         # seconds from the finish to the level-complete screen
RUN_OUT = 250.0           # track beyond the finish line
TRIGGER_DEPTH = 2.0       # depth of the station and finish triggers along the track
CONTROL_SPACING = 20.0    # track control points
FIRST_COIN = 60.0         # no coin nearer the spawn point (the train would start on it)
LAST_COIN_GAP = 40.0      # nor this near the finish (the payout happens at the finish)
ROAD_LEAD = 90.0          # road before and after the track, at least
ROAD_CLEARANCE = 14.0     # a road keeps this far from the track away from its crossing
MIN_MARGIN = 0.4          # seconds between a held-throttle train and any vehicle at a crossing
PAD = 0.5                 # added round both boxes when timing a crossing
MEET_OVERLAP = 0.2        # seconds a held-throttle train overlaps a vehicle at a crossing that meets it
WARN_TIME = 2.0           # a crossing's lights flash from this long before a vehicle is due

# The level-to-train table of the level setup; other levels play the chosen train.
LEVEL_TRAIN = {1: 0, 2: 0, 3: 0, 4: 0, 5: 2, 6: 6, 7: 6, 8: 6, 9: 6, 10: 7, 11: 9, 12: 9, 13: 9, 14: 9,
               15: 8, 16: 10, 17: 10, 18: 10, 19: 10, 20: 3}

HORN = "audio/horn.clip.json"
CRASH = ["audio/crash_0.clip.json", "audio/crash_1.clip.json", "audio/crash_2.clip.json", "audio/crash_3.clip.json"]
SKID = "audio/skid.clip.json"
ENGINE = "audio/engine_loop.clip.json"
FINISH_SOUND = "audio/finish.clip.json"
CASH_TEMPLATE = "templates/loot/finish_cash.json"
FIREWORK_TEMPLATE = "templates/effects/firework.json"
CAMERA_DISTANCE = 8.0     # the follow camera's distance and height, which the camera slider sets
CAMERA_HEIGHT = 8.0
# The camera-distance setting: one range for the main menu's slider and the pause
# panel's (both the follow distance and the height take the slider's value), with
# the level's default view inside it, so the slider can give it back.
CAMERA_RANGE = (5.0, 15.0)
assert CAMERA_RANGE[0] <= CAMERA_DISTANCE <= CAMERA_RANGE[1] and CAMERA_DISTANCE == CAMERA_HEIGHT, \
    "the default camera view is one the setting's slider can give"
CAMERA_BACK = 14.0        # added to the distance behind the engine's centre
CAMERA_RISE = 7.0         # added to the height above it
CAMERA_LOOK_AHEAD = 55.0  # the camera looks at the track this far ahead of the engine
CAMERA_MIN_WIDE = 40.0    # horizontal degrees a phone held upright still sees
# At the finish the camera eases this far further back and aims this much higher, so
# that a turned phone's view, which is short on sky, opens up for the fireworks.
FINISH_PULL_BACK = 40.0
FINISH_RAISE_AIM = 32.0
CASH_POINT = (6.0, 8.0, 12.0)  # where the finish effects appear, beside the line past the finish
# The finish cash is staged this far before the line: it is collected 0.1 s of real
# time after it appears, and so must be counted before the finish pays the run out.
CASH_LEAD = 30.0
CASH_LEAD_SECONDS = 0.25  # the collection's 0.1 s, a long web frame (0.1 s) and room to spare

# The HUD's effect periods: each ring's running clip times its effect and ends it.
BOOST_SECONDS = 5.0
SHIELD_SECONDS = 8.0
TALK_SECONDS = 2.5        # a rider talk bubble stays this long (MissionStatments.falseTime)

# Passenger stops: a picking stop wakes nine boarding riders, a dropping one five who get off.
BOARDING_RIDERS = 9
ALIGHTING_RIDERS = 5
RIDER_WALK = 3.0          # units per second once a rider walks (TrafficManager.ChaneState)
FARE_TEMPLATE = "templates/loot/fare.json"
SHORTEST_TRAIN = 12.0     # riders board along this much of the train behind the stopper

GAME_MUSIC = ["audio/gameplay/track_1.clip.json", "audio/gameplay/track_2.clip.json",
              "audio/gameplay/track_3.clip.json", "audio/gameplay/track_4.clip.json"]
BIRD_CALL = "audio/gameplay/bird_call.clip.json"
