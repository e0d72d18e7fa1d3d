// The phone's page: draws the table the game sends and sends the player's taps back.
// Everything shown from the game is set as text, never as markup.
'use strict';

const LETTERS = ['A', 'Ą', 'B', 'C', 'Ć', 'D', 'E', 'Ę', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'Ł',
                 'M', 'N', 'Ń', 'O', 'Ó', 'P', 'R', 'S', 'Ś', 'T', 'U', 'W', 'Y', 'Z', 'Ź', 'Ż'];
const VOWELS = 'AĄEĘIOÓUY';
const VOWEL_PRICE = 200;
const METER_FULL = 41;
// The seats' colours as the table's strips and the join screen show them, and the ink on each.
const SEAT_COLOURS = ['#a12a2a', '#c49822', '#2a52a6'];
const SEAT_INKS = ['#ffffff', '#281a00', '#ffffff'];
// Why the game refused a name, as it says it; the name typed stays in the field to mend.
const NAME_PROBLEMS = {
  markup: 'Bez znaków < > & i cudzysłowów: tylko litery, cyfry i spacje.',
  characters: 'Tylko litery, cyfry i spacje.',
  length: 'Najwyżej 12 znaków.',
  taken: 'To imię ma już inny gracz.',
  reserved: 'Imiona „Gracz 1”, „Gracz 2”… są dla graczy bez imienia. Wybierz inne.',
};
// A ping a second keeps the seat (the game lets go of a held spin after 2 s of silence)
// and is answered, so a connection that died unnoticed shows within 4 s; a connection
// lost is tried again within 5 s, and at once when the phone wakes or is back online.
const PING_MS = 1000;
const SILENT_MS = 4000;
const OPENING_MS = 5000;
const RETRY_MS = [300, 1000, 2500, 4000];

// An address of /a/… opens the audience's view: the table to watch and the phrase to guess.
const audience = location.pathname.split('/')[1] === 'a';
const seatNumber = audience ? 0 : Number(location.pathname.split('/')[1]) || 1;
const socketUrl = 'ws://' + location.host + '/ws' + location.pathname;
const nameKey = 'trebulon-name-' + (audience ? 'a' : seatNumber);
const $ = (id) => document.getElementById(id);

let socket = null;
let retries = 0;
let retryTimer = 0;
let openedAt = 0;   // when the socket was begun
let heardAt = 0;    // when the game was last heard from
let taken = false;
let holding = false;
let myTurn = false;
let last = null;

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN)
    socket.send(JSON.stringify(message));
}

function savedName() {
  try { return localStorage.getItem(nameKey) || ''; } catch (e) { return ''; }
}

// A live region is spoken when its text changes, so it is written only then.
function setText(id, text) {
  if ($(id).textContent !== text)
    $(id).textContent = text;
}

// The audience page's own mark, kept on the phone, so that coming back keeps its points.
function audienceMark() {
  const key = 'trebulon-audience-mark';
  let mark = '';
  try { mark = localStorage.getItem(key) || ''; } catch (e) { /* private mode */ }
  if (!/^[0-9a-f]{32}$/.test(mark)) {
    const bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    mark = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
    try { localStorage.setItem(key, mark); } catch (e) { /* private mode */ }
  }
  return mark;
}

function setLink(text) {
  setText('link', text);
}

function connect() {
  clearTimeout(retryTimer);
  if (taken || socket)
    return;
  setLink('Łączenie…');
  const ws = new WebSocket(socketUrl);
  socket = ws;
  openedAt = Date.now();
  ws.onopen = () => {
    retries = 0;
    heardAt = Date.now();
    setLink('');
    showNameProblem('');
    const hello = { t: 'hello', name: cleanName($('name').value) };
    if (audience)
      hello.id = audienceMark();
    send(hello);
  };
  ws.onmessage = (event) => {
    heardAt = Date.now();
    receive(event.data);
  };
  ws.onclose = () => {
    if (socket === ws)
      lost();
  };
}

// The socket is given up: nothing it still delivers is heard.
function dropSocket() {
  if (!socket)
    return;
  const old = socket;
  socket = null;
  old.onopen = old.onmessage = old.onclose = null;
  old.close();
}

// The game is lost: a held spin ends, and a new connection is tried soon.
function lost() {
  dropSocket();
  letGoOfSpin(false);
  if (taken)
    return;
  setLink('Brak połączenia z grą. Łączenie…');
  clearTimeout(retryTimer);
  retryTimer = setTimeout(connect, RETRY_MS[Math.min(retries++, RETRY_MS.length - 1)]);
}

// The phone woke, came back to the page or back online: a connection that may have died
// meanwhile is not waited for.
function reconnectNow() {
  if (document.visibilityState === 'hidden' || taken)
    return;
  if (socket && (socket.readyState === WebSocket.CONNECTING ||
                 (socket.readyState === WebSocket.OPEN && Date.now() - heardAt < 2 * PING_MS)))
    return;
  dropSocket();
  retries = 0;
  connect();
}

// Every second: a ping, and a connection that opens or answers too slowly given up.
function tick() {
  if (!socket)
    return;
  if (socket.readyState === WebSocket.CONNECTING && Date.now() - openedAt > OPENING_MS)
    lost();
  else if (socket.readyState === WebSocket.OPEN && Date.now() - heardAt > SILENT_MS)
    lost();
  else
    send({ t: 'ping' });
}

function receive(data) {
  let message;
  try { message = JSON.parse(data); } catch (e) { return; }
  if (message.t === 'table') {
    showNotice('');
    draw(message);
  } else if (message.t === 'taken') {
    taken = true;
    showNotice('Otwarto na innym urządzeniu', true);
  } else if (message.t === 'over') {
    showNotice('Gra zakończona');
  } else if (message.t === 'full') {
    taken = true;
    showNotice('Publiczność jest już pełna');
  } else if (message.t === 'you') {
    drawYou(message);
  } else if (message.t === 'answer') {
    drawAnswer(message);
  } else if (message.t === 'refused') {
    showNameProblem(NAME_PROBLEMS[message.why] || 'Tego imienia nie można przyjąć.');
    try { localStorage.removeItem(nameKey); } catch (e) { /* private mode */ }
  }
  // {"t":"pong"} only shows the game is there.
}

function showNotice(text, offerAgain) {
  $('notice-text').textContent = text;
  $('notice').classList.toggle('hidden', !text);
  $('again').classList.toggle('hidden', !offerAgain);
}

// The name as typed, without spaces at its ends or doubled: the game judges the rest.
function cleanName(text) {
  return text.trim().replace(/\s+/g, ' ');
}

// Says next to the name field why the game refused it; empty text clears it.
function showNameProblem(text) {
  setText('name-problem', text);
  $('name').setAttribute('aria-invalid', text ? 'true' : 'false');
}

function money(n) {
  return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
}

// The page as the table stands.
function draw(t) {
  last = t;
  if (audience) {
    drawWatched(t);
    return;
  }
  const seat = t.seat;
  paintSeat(seat);
  document.title = 'Trebulon – ' + (t.names[seat] || ('Gracz ' + (seat + 1)));
  if (document.activeElement !== $('name') && !$('name').value)
    $('name').placeholder = t.names[seat] || 'Twoje imię';
  $('stage').textContent = 'Etap ' + t.stage + '/' + t.stages;
  drawScores(t);

  const mine = t.turn === seat;
  // Browsers allow a vibration only once the player has touched the page.
  const touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
  if (mine && !myTurn && navigator.vibrate && touched)
    navigator.vibrate(200);
  myTurn = mine;
  setText('turn', mine ? 'Twoja kolej!' : 'Kolej: ' + t.names[t.turn]);
  $('turn').classList.toggle('mine', mine);

  $('category').textContent = t.category;
  drawBoard(t.rows);
  setText('message', [t.prize, t.message].filter(Boolean).join(' · '));

  LETTERS.forEach((letter, i) => {
    const key = keyButtons[i];
    key.disabled = t.keys[i] !== '1';
    key.classList.toggle('used', t.used[i] === '1');
  });
  $('spin').disabled = !t.spin && !holding;
  $('solve').disabled = !t.solve;
  $('charge').style.width = Math.max(0, Math.min(100, 100 * t.meter / METER_FULL)) + '%';
}

// The audience's table: the stage as the big screen shows it, nothing to press on it.
function drawWatched(t) {
  $('stage').textContent = 'Etap ' + t.stage + '/' + t.stages;
  drawScores(t);
  setText('turn', 'Kolej: ' + t.names[t.turn]);
  $('category').textContent = t.category;
  drawBoard(t.rows);
  setText('message', [t.prize, t.message].filter(Boolean).join(' · '));
  if (t.stage !== watchedStage)
    setText('answer', '');
  watchedStage = t.stage;
  showGuessing();
}

let watchedStage = 0;
let you = null;

// "Znam hasło!" while this stage's phrase is not known yet; the phrase once it is.
function showGuessing() {
  const known = you && you.known;
  const open = last && last.category && !(you && you.of);
  $('know').classList.toggle('hidden', !!known || !open || !$('guessing').classList.contains('hidden'));
  if (known || !open)
    $('guessing').classList.add('hidden');
}

function drawYou(v) {
  you = v;
  document.title = 'Trebulon – ' + v.name;
  if (document.activeElement !== $('name') && !$('name').value)
    $('name').placeholder = v.name;
  setText('you', v.name + ' · ' + v.points + ' pkt');
  const thisStage = v.phrase_stage === watchedStage && v.known;
  setText('phrase', v.phrase ? (thisStage ? 'Hasło: ' : 'Hasło etapu ' + v.phrase_stage + ': ') + v.phrase +
          (v.gained ? ' · +' + v.gained : '') : '');
  setText('place', v.of ? v.place + '. miejsce z ' + v.of : '');
  showGuessing();
}

function drawAnswer(a) {
  const answer = $('answer');
  answer.className = a.right ? 'right' : a.later ? '' : 'wrong';
  answer.textContent = a.right ? 'Brawo! +' + a.gained : a.later ? 'Jeszcze chwila…' : 'Nie tym razem';
  $('check').disabled = false;
  if (!a.right && !a.later) {
    // The game takes no other guess for 5 s: the button says so.
    $('check').disabled = true;
    setTimeout(() => { $('check').disabled = false; }, 5000);
  }
  if (a.right)
    $('guessing').classList.add('hidden');
  showGuessing();
}

function paintSeat(seat) {
  const style = document.documentElement.style;
  style.setProperty('--seat', SEAT_COLOURS[seat] || '#555');
  style.setProperty('--seat-ink', SEAT_INKS[seat] || '#fff');
}

function drawScores(t) {
  const box = $('scores');
  box.textContent = '';
  t.names.forEach((name, i) => {
    const score = document.createElement('div');
    score.className = 'score' + (i === t.turn ? ' turn' : '');
    score.style.setProperty('--seat', SEAT_COLOURS[i]);
    const label = document.createElement('b');
    label.textContent = name;
    const stage = document.createElement('div');
    stage.className = 'money';
    stage.textContent = money(t.stage_money[i]);
    const total = document.createElement('div');
    total.textContent = 'razem ' + money(t.total_money[i]);
    score.append(label, stage, total);
    box.append(score);
  });
}

function drawBoard(rows) {
  const board = $('board');
  board.textContent = '';
  rows.forEach((row) => {
    const line = document.createElement('div');
    line.className = 'row';
    for (const c of row) {
      const cell = document.createElement('span');
      cell.className = 'cell ' + (c === ' ' ? 'none' : c === '_' ? 'tile hid' : 'tile');
      if (c !== ' ' && c !== '_')
        cell.textContent = c;
      line.append(cell);
    }
    board.append(line);
  });
}

// The 32 letter keys, vowels marked with their price.
const keyButtons = LETTERS.map((letter, i) => {
  const key = document.createElement('button');
  key.type = 'button';
  key.className = 'key' + (VOWELS.includes(letter) ? ' vowel' : '');
  key.disabled = true;
  key.textContent = letter;
  if (VOWELS.includes(letter)) {
    // The space parts the price from the letter for whoever reads the key's text.
    const price = document.createElement('small');
    price.textContent = ' ' + VOWEL_PRICE;
    key.append(price);
    key.setAttribute('aria-label', letter + ', ' + VOWEL_PRICE);
  }
  key.addEventListener('click', () => send({ t: 'key', k: i + 1 }));
  $('keys').append(key);
  return key;
});

// The spin button is held as the wheel's button is: down charges, up spins.
function holdSpin(event) {
  if ($('spin').disabled || holding)
    return;
  event.preventDefault();
  holding = true;
  $('spin').classList.add('held');
  try { $('spin').setPointerCapture(event.pointerId); } catch (e) { /* a pointer gone already */ }
  send({ t: 'spin', down: true });
}

function letGoOfSpin(tell) {
  if (!holding)
    return;
  holding = false;
  $('spin').classList.remove('held');
  if (tell)
    send({ t: 'spin', down: false });
  if (last)
    $('spin').disabled = !last.spin;
}

$('spin').addEventListener('pointerdown', holdSpin);
for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
  $('spin').addEventListener(type, () => letGoOfSpin(true));
$('spin').addEventListener('keydown', (event) => {
  if ((event.key === ' ' || event.key === 'Enter') && !event.repeat && !holding && !$('spin').disabled) {
    event.preventDefault();
    holding = true;
    $('spin').classList.add('held');
    send({ t: 'spin', down: true });
  }
});
$('spin').addEventListener('keyup', (event) => {
  if (event.key === ' ' || event.key === 'Enter')
    letGoOfSpin(true);
});
$('solve').addEventListener('click', () => send({ t: 'solve' }));

// The name: kept on the phone for the next visit, sent when it is settled.
$('name').value = savedName();
$('name').addEventListener('change', () => {
  const name = cleanName($('name').value);
  $('name').value = name;
  try { localStorage.setItem(nameKey, name); } catch (e) { /* private mode */ }
  showNameProblem('');
  send({ t: 'name', name });
});
$('name').addEventListener('keydown', (event) => {
  if (event.key === 'Enter')
    $('name').blur();
});

$('again').addEventListener('click', () => {
  taken = false;
  showNotice('');
  reconnectNow();
});

// No long-press menu anywhere but in the name field.
document.addEventListener('contextmenu', (event) => {
  if (event.target !== $('name'))
    event.preventDefault();
});

$('know').addEventListener('click', () => {
  $('guessing').classList.remove('hidden');
  $('know').classList.add('hidden');
  setText('answer', '');
  $('guess').focus();
});
$('guessing').addEventListener('submit', (event) => {
  event.preventDefault();
  const text = $('guess').value.trim();
  if (!text || $('check').disabled)
    return;
  $('check').disabled = true;
  // An answer lost with the connection must not keep the button off.
  setTimeout(() => { $('check').disabled = false; }, 6000);
  send({ t: 'guess', text: Array.from(text).slice(0, 120).join('') });
});

if (audience) {
  document.body.classList.add('audience');
  $('audience').classList.remove('hidden');
  document.documentElement.style.setProperty('--seat', '#1e6e68');
  document.documentElement.style.setProperty('--seat-ink', '#ffffff');
} else {
  paintSeat(seatNumber - 1);
}
document.addEventListener('visibilitychange', reconnectNow);
window.addEventListener('pageshow', reconnectNow);
window.addEventListener('online', reconnectNow);
window.addEventListener('pagehide', () => letGoOfSpin(true));
setInterval(tick, PING_MS);
connect();
