# SPDX-License-Identifier: GPL-3.0-or-later
# Every line the race caller says, with the delivery each clip gets.
# Horse clips name the runner by saddle number; "{n}" is the number in words.

NUMBER_WORDS = ["one", "two", "three", "four", "five",
                "six", "seven", "eight", "nine", "ten"]

# Deliveries: calm for the early race, med for the middle, ex for the stretch.
# "start" is the burst of the break, between med and ex.
CALM, MED, START, EX = "calm", "med", "start", "ex"

THEIR_OFF = [
    "And they're off!",
    "They're off, and racing!",
    "And away they go!",
    "The gates open, and they're off!",
    "They're off, and running!",
    "And they're away, cleanly!",
    "There they go!",
]

# Per-horse families: file pattern, delivery, line.
HORSE_FAMILIES = [
    ("{i}goodstart", START, "Number {n} breaks sharply, and shows the way!"),
    ("{i}badstart", MED, "Number {n} is slow away from the gate."),
    ("{i}UpFront_calm", CALM, "Number {n} goes to the front early."),
    ("{i}incommand_calm", CALM, "Number {n} is in command, on an easy lead."),
    ("{i}struggling", CALM, "Number {n} is struggling at the back of the field."),
    ("{i}struggling2", CALM, "Number {n} is being pushed along, and finding little."),
    ("{i}UpFront_med", MED, "Number {n} still leads, down the backstretch."),
    ("{i}UpFront_med2", MED, "Number {n} holds the lead, but they're closing."),
    ("{i}UpFront_med3", MED, "It's number {n} in front, and going very well."),
    ("{i}UpFront_ex", EX, "Number {n} is pulling away!"),
    ("{i}UpFront_ex2", EX, "Number {n} has the lead, and is driving for home!"),
    ("{i}UpFront_ex3", EX, "It's number {n}! Number {n}, holding them off!"),
    ("stretch{i}", EX, "Into the stretch, and it's number {n} in front!"),
]

# Filler for the early and middle race: neutral, fits either.
GENERIC_PHRASE = [
    "They're well bunched up.",
    "What a field we have today.",
    "The pace is honest so far.",
    "Plenty of racing still to come.",
    "A fine day for racing, here at Stridemark.",
    "The jockeys are watching each other closely.",
    "Nothing separating them yet.",
    "Lots of traffic along the rail.",
    "It's anybody's race at this stage.",
    "The crowd is getting into this one.",
]

# Early race: the field leaves the gate and settles.
GENERIC_CALM = [
    "They're settling into stride.",
    "The field is finding its positions.",
    "They're all away in good order.",
    "The early pace is steady.",
    "They race past the stands for the first time.",
    "The jockeys are taking a hold.",
    "Nobody wants to go too fast, too early.",
    "They're spread across the track.",
    "A few are jostling for a spot on the rail.",
    "The field is tightly packed.",
    "They head toward the first turn.",
    "Into the first turn they go.",
    "It's a sensible start from everyone.",
    "They're racing in a long line.",
    "The outside runners are tucking in.",
    "A slow, even pace, to begin with.",
    "They're sorting themselves out.",
    "No early mistakes so far.",
    "The leaders are only a length apart.",
    "The whole field is in contention.",
    "They're galloping along nicely.",
    "It's a clean, fair start.",
    "The backmarkers are keeping in touch.",
    "Early days yet in this race.",
    "They come around the clubhouse turn.",
    "The pack is settling down.",
    "The riders are happy to sit and wait.",
    "They're moving easily, so far.",
    "Still a long way to go.",
    "Everybody is getting a good position.",
]

# Middle race: the backstretch and the far turn, the first moves.
GENERIC_MED = [
    "Down the backstretch they go.",
    "The pace is starting to quicken.",
    "Some of them are making their move.",
    "The field is beginning to string out.",
    "A couple of runners are starting to tire.",
    "The jockeys are getting busy now.",
    "They're approaching the far turn.",
    "Around the far turn they come.",
    "There's a big move on the outside.",
    "The leaders are being challenged.",
    "It's getting tight along the rail.",
    "Halfway there, and it's wide open.",
    "The gaps are starting to appear.",
    "They're picking up the tempo.",
    "One or two are being asked for more.",
    "The closers are starting to wind up.",
    "A wall of horses across the track.",
    "The pressure is building up front.",
    "They're really running now.",
    "There's movement all through the field.",
    "The backmarkers are starting to come.",
    "It's turning into a real battle.",
    "The tempo is lifting, all the way around.",
    "Plenty of them still have a chance.",
    "They're stretching out down the back.",
    "The field is bunching up again.",
    "Here comes the charge from the back.",
    "A few of them are feeling the pace.",
    "The riders are starting to push.",
    "It's all to play for, coming to the turn.",
]

# Stretch run: the last few hundred yards.
GENERIC_EX = [
    "They're coming down to the wire!",
    "What a finish this is going to be!",
    "They're neck and neck!",
    "Here they come, down the stretch!",
    "It's a drive to the line!",
    "They're all out now!",
    "What a race! What a race!",
    "The crowd is on its feet!",
    "It's going to be close!",
    "They're flying now!",
    "Nothing in it as they come to the line!",
    "Whips are up, and they're driving!",
    "The finish line is in sight!",
    "They're giving it everything!",
    "It's a blanket finish coming up!",
    "Down to the last hundred yards!",
    "Head to head, stride for stride!",
    "They're running for their lives!",
    "What a battle, down the stretch!",
    "Listen to this crowd!",
    "Here comes the finish!",
    "It's too close to call!",
    "Every stride counts now!",
    "They're storming to the line!",
    "The closers are coming fast!",
    "This one is going right to the wire!",
    "Unbelievable finish here!",
    "They're charging home!",
    "It's all on the line now!",
    "Hang on! Here comes the line!",
]

FIRST_QUARTER_POLE = (CALM, "At the first quarter pole, they're well bunched up.")

# Calls made before the race by the betting screen's clock.
POST_TIME_CALLS = [
    ("1minute1", CALM, "One minute to post time."),
    ("1minute2", CALM, "It's one minute to post."),
    ("1minute3", CALM, "Post time is in one minute. Place your bets."),
    ("30seconds1", CALM, "Thirty seconds to post time."),
    ("30seconds2", MED, "Thirty seconds! Get those bets in now."),
    ("30seconds3", CALM, "Thirty seconds until post time."),
    ("posttime1", MED, "It is now post time."),
    ("posttime2", MED, "The horses are at the post."),
    ("posttime3", MED, "It's post time! The horses are going into the gate."),
]


def announcer_clips():
    """(relative path, delivery, text) for every clip in sounds/announcer/."""
    clips = []
    for i, text in enumerate(THEIR_OFF, 1):
        clips.append((f"theiroff{i}", START, text))
    for pattern, delivery, text in HORSE_FAMILIES:
        for i, word in enumerate(NUMBER_WORDS, 1):
            line = text.format(n=word)
            clips.append((pattern.format(i=i), delivery, line[0].upper() + line[1:]))
    for i, text in enumerate(GENERIC_PHRASE, 1):
        clips.append((f"generic_phrase{i}", CALM, text))
    for family, delivery, texts in (("generic_calm", CALM, GENERIC_CALM),
                                    ("generic_med", MED, GENERIC_MED),
                                    ("generic_ex", EX, GENERIC_EX)):
        for i, text in enumerate(texts, 1):
            clips.append((f"{family}{i}", delivery, text))
    clips.append(("atfirstquarterpole",) + FIRST_QUARTER_POLE)
    return [("announcer/" + name + ".wav", d, t) for name, d, t in clips]


def post_time_clips():
    return [(name + ".wav", d, t) for name, d, t in POST_TIME_CALLS]
