<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru">
<context>
    <name>vr::ChangesDialog</name>
    <message>
        <source>Что изменилось: </source>
        <translation>Що змінилося: </translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Було</translation>
    </message>
    <message>
        <source>Стало</source>
        <translation>Стало</translation>
    </message>
    <message>
        <source>Новые</source>
        <translation>Нові</translation>
    </message>
    <message>
        <source>Выбыли</source>
        <translation>Вибули</translation>
    </message>
    <message>
        <source>Переместились</source>
        <translation>Перемістилися</translation>
    </message>
    <message>
        <source>&amp;Было:</source>
        <translation>&amp;Було:</translation>
    </message>
    <message>
        <source>&amp;Стало:</source>
        <translation>&amp;Стало:</translation>
    </message>
    <message>
        <source>Сравниваются %1 и %2</source>
        <translation>Порівнюються %1 і %2</translation>
    </message>
    <message>
        <source>&amp;Новые</source>
        <translation>&amp;Нові</translation>
    </message>
    <message>
        <source>&amp;Выбыли</source>
        <translation>&amp;Вибули</translation>
    </message>
    <message>
        <source>&amp;Переместились</source>
        <translation>&amp;Перемістилися</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>невідомо</translation>
    </message>
    <message>
        <source>Черта бюджета: было «%1», стало «%2»</source>
        <translation>Межа бюджету: було «%1», стало «%2»</translation>
    </message>
    <message>
        <source>Черта бюджета: места неизвестны</source>
        <translation>Межа бюджету: кількість місць невідома</translation>
    </message>
</context>
<context>
    <name>vr::Choosers</name>
    <message>
        <source>Всего мест:</source>
        <translation>Місць:</translation>
    </message>
    <message>
        <source>Бюджет:</source>
        <translation>Бюджет:</translation>
    </message>
</context>
<context>
    <name>vr::FetchDialog</name>
    <message>
        <source>Загрузка страницы</source>
        <translation>Завантаження сторінки</translation>
    </message>
    <message>
        <source>Загружается страница:</source>
        <translation>Завантажується сторінка:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Попытка %1 из %2</source>
        <translation>Спроба %1 з %2</translation>
    </message>
    <message>
        <source>Получено байт: %1</source>
        <translation>Отримано байтів: %1</translation>
    </message>
    <message>
        <source>%v из %m</source>
        <translation>%v з %m</translation>
    </message>
</context>
<context>
    <name>vr::FindBar</name>
    <message>
        <source>Найти себя</source>
        <translation>Знайти себе</translation>
    </message>
    <message>
        <source>Найти себя:</source>
        <translation>Знайти себе:</translation>
    </message>
    <message>
        <source>Фамилия и имя для поиска</source>
        <translation>Прізвище та ім’я для пошуку</translation>
    </message>
    <message>
        <source>Enter — следующее совпадение, Shift+Enter — предыдущее, Esc — закрыть</source>
        <translation>Enter — наступний збіг, Shift+Enter — попередній, Esc — закрити</translation>
    </message>
    <message>
        <source>Место в списках</source>
        <translation>Місце у списках</translation>
    </message>
    <message>
        <source>Во всех специальностях</source>
        <translation>В усіх спеціальностях</translation>
    </message>
    <message>
        <source>Место в списке каждой специальности каталога</source>
        <translation>Місце у списку кожної спеціальності каталогу</translation>
    </message>
    <message>
        <source>Искать во всех специальностях</source>
        <translation>Шукати в усіх спеціальностях</translation>
    </message>
    <message>
        <source>Очистить поле</source>
        <translation>Очистити поле</translation>
    </message>
    <message>
        <source>Ещё</source>
        <translation>Ще</translation>
    </message>
</context>
<context>
    <name>vr::FindEverywhereWindow</name>
    <message>
        <source>Во всех специальностях</source>
        <translation>В усіх спеціальностях</translation>
    </message>
    <message>
        <source>Итог поиска</source>
        <translation>Підсумок пошуку</translation>
    </message>
    <message>
        <source>Места во всех специальностях</source>
        <translation>Місця в усіх спеціальностях</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter — сопоставить эту специальность с той, у которой с ней больше всего общих строк</source>
        <translation>Подвійне клацання або Enter — зіставити цю спеціальність із тією, що має з нею найбільше спільних рядків</translation>
    </message>
    <message>
        <source>Индекс</source>
        <translation>Індекс</translation>
    </message>
    <message>
        <source>Специальность</source>
        <translation>Спеціальність</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Місце</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Рядків</translation>
    </message>
    <message>
        <source>Всего мест</source>
        <translation>Усього місць</translation>
    </message>
    <message>
        <source>Бюджет</source>
        <translation>Бюджет</translation>
    </message>
    <message>
        <source>В бюджете</source>
        <translation>У бюджеті</translation>
    </message>
    <message>
        <source>Выше и в других списках</source>
        <translation>Вище і в інших списках</translation>
    </message>
    <message>
        <source>Место, если они уйдут</source>
        <translation>Місце, якщо вони підуть</translation>
    </message>
    <message>
        <source>Тёзки (места)</source>
        <translation>Тезки (місця)</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Зберегти CSV…</translation>
    </message>
    <message>
        <source>Сохранить таблицу в CSV</source>
        <translation>Зберегти таблицю в CSV</translation>
    </message>
    <message>
        <source>«%1» во всех специальностях</source>
        <translation>«%1» в усіх спеціальностях</translation>
    </message>
    <message>
        <source>«%1» нет ни в одном из %2 загруженных списков.</source>
        <translation>«%1» немає в жодному з %2 завантажених списків.</translation>
    </message>
    <message>
        <source>«%1»: строк — %2, в %3 из %4 загруженных списков.</source>
        <translation>«%1»: рядків — %2, у %3 з %4 завантажених списків.</translation>
    </message>
    <message>
        <source>Загрузка отменена, не загружено списков: %1.</source>
        <translation>Завантаження скасовано, не завантажено списків: %1.</translation>
    </message>
    <message>
        <source>Не удалось загрузить:</source>
        <translation>Не вдалося завантажити:</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>невідомо</translation>
    </message>
    <message>
        <source>да</source>
        <translation>так</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>ні</translation>
    </message>
    <message>
        <source>Сохранить CSV</source>
        <translation>Зберегти CSV</translation>
    </message>
    <message>
        <source>во всех специальностях.csv</source>
        <translation>в усіх спеціальностях.csv</translation>
    </message>
</context>
<context>
    <name>vr::HeatMap</name>
    <message>
        <source>%1: %2 из %3 (%4%)</source>
        <translation>%1: %2 з %3 (%4%)</translation>
    </message>
    <message>
        <source>Карта в PNG…</source>
        <translation>Карта в PNG…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Карта пересечений</source>
        <translation>Карта перетинів</translation>
    </message>
</context>
<context>
    <name>vr::HelpMenu</name>
    <message>
        <source>Полоса слева: строка в пределах бюджетных мест специальности 1</source>
        <translation>Смуга ліворуч: рядок у межах бюджетних місць спеціальності 1</translation>
    </message>
    <message>
        <source>Полоса справа: строка в пределах бюджетных мест специальности 2</source>
        <translation>Смуга праворуч: рядок у межах бюджетних місць спеціальності 2</translation>
    </message>
    <message>
        <source>Сплошная черта: конец бюджетных мест — ниже неё на бюджет не проходят</source>
        <translation>Суцільна лінія: кінець бюджетних місць — нижче неї на бюджет не проходять</translation>
    </message>
    <message>
        <source>Пунктирная черта: конец всех мест специальности</source>
        <translation>Пунктирна лінія: кінець усіх місць спеціальності</translation>
    </message>
    <message>
        <source>Подсвеченная строка: найдена по «Найти себя»; ярче — выбранная из найденных</source>
        <translation>Підсвічений рядок: знайдений через «Знайти себе»; яскравіше — вибраний зі знайдених</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка новая с прошлой версии списка</source>
        <translation>Друга смуга ліворуч: рядок новий порівняно з попередньою версією списку</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка поднялась с прошлой версии</source>
        <translation>Друга смуга ліворуч: рядок піднявся порівняно з попередньою версією</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка опустилась с прошлой версии</source>
        <translation>Друга смуга ліворуч: рядок опустився порівняно з попередньою версією</translation>
    </message>
    <message>
        <source>Точки под строкой: такие же балл и имя есть ещё в одной строке списка — это может быть другой человек</source>
        <translation>Точки під рядком: такі самі бал та ім’я є ще в одному рядку списку — це може бути інша людина</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Клавіші</translation>
    </message>
    <message>
        <source>Обозначения</source>
        <translation>Позначення</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>В списке специальностей: загрузить список выбранной специальности или страницы, адрес которой введён</source>
        <translation>У списку спеціальностей: завантажити список вибраної спеціальності або сторінки, адресу якої введено</translation>
    </message>
    <message>
        <source>Стрелки, Page Up, Page Down</source>
        <translation>Стрілки, Page Up, Page Down</translation>
    </message>
    <message>
        <source>В списке специальностей: выбрать другую</source>
        <translation>У списку спеціальностей: вибрати іншу</translation>
    </message>
    <message>
        <source>Enter, Shift+Enter</source>
        <translation>Enter, Shift+Enter</translation>
    </message>
    <message>
        <source>В поле поиска: следующая / предыдущая найденная строка</source>
        <translation>У полі пошуку: наступний / попередній знайдений рядок</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <source>Закрыть строку поиска; фокус возвращается туда, где был</source>
        <translation>Закрити рядок пошуку; фокус повертається туди, де був</translation>
    </message>
    <message>
        <source>В списке: копировать выделенное</source>
        <translation>У списку: копіювати виділене</translation>
    </message>
    <message>
        <source>В списке: выделить всё</source>
        <translation>У списку: виділити все</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab</source>
        <translation>Tab, Shift+Tab</translation>
    </message>
    <message>
        <source>Перейти к следующему / предыдущему полю</source>
        <translation>Перейти до наступного / попереднього поля</translation>
    </message>
    <message>
        <source>F10, Alt</source>
        <translation>F10, Alt</translation>
    </message>
    <message>
        <source>Перейти в меню</source>
        <translation>Перейти до меню</translation>
    </message>
    <message>
        <source>Вредители %1</source>
        <translation>Шкідники %1</translation>
    </message>
    <message>
        <source>Сравнивает списки поступающих двух специальностей.</source>
        <translation>Порівнює списки вступників двох спеціальностей.</translation>
    </message>
    <message>
        <source>Лицензия: GNU GPL 3.0 или более поздняя (GPL-3.0-or-later).</source>
        <translation>Ліцензія: GNU GPL 3.0 або пізніша (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>Сайт: %1</source>
        <translation>Сайт: %1</translation>
    </message>
    <message>
        <source>Настройки: %1</source>
        <translation>Налаштування: %1</translation>
    </message>
    <message>
        <source>История: %1</source>
        <translation>Історія: %1</translation>
    </message>
    <message>
        <source>не ведётся</source>
        <translation>не ведеться</translation>
    </message>
    <message>
        <source>Результаты: %1</source>
        <translation>Результати: %1</translation>
    </message>
    <message>
        <source>Что делают</source>
        <translation>Що роблять</translation>
    </message>
</context>
<context>
    <name>vr::HistoryDialog</name>
    <message>
        <source>История</source>
        <translation>Історія</translation>
    </message>
    <message>
        <source>Сейчас история не ведётся.</source>
        <translation>Зараз історія не ведеться.</translation>
    </message>
    <message>
        <source>История не ведётся: файл «%1» открыть не удалось.</source>
        <translation>Історія не ведеться: файл «%1» не вдалося відкрити.</translation>
    </message>
    <message>
        <source>История пишется в файл «%1»; его ещё нет.</source>
        <translation>Історія записується у файл «%1»; його ще немає.</translation>
    </message>
    <message>
        <source>История пишется в файл «%1», %2.</source>
        <translation>Історія записується у файл «%1», %2.</translation>
    </message>
    <message>
        <source>&amp;Вести историю загруженных списков</source>
        <translation>&amp;Вести історію завантажених списків</translation>
    </message>
    <message>
        <source>Файл истории</source>
        <translation>Файл історії</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Вибрати…</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Типово</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Застосувати</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>&amp;Файл:</source>
        <translation>&amp;Файл:</translation>
    </message>
    <message>
        <source>Укажите файл истории или выключите её.</source>
        <translation>Вкажіть файл історії або вимкніть її.</translation>
    </message>
    <message>
        <source>«%1» — папка; история нужна в файле.</source>
        <translation>«%1» — тека; історію треба зберігати у файлі.</translation>
    </message>
</context>
<context>
    <name>vr::HistoryFileDialog</name>
    <message>
        <source>Файл истории</source>
        <translation>Файл історії</translation>
    </message>
    <message>
        <source>История (*.sqlite)</source>
        <translation>Історія (*.sqlite)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>Усі файли (*)</translation>
    </message>
</context>
<context>
    <name>vr::ListFileDialog</name>
    <message>
        <source>Открыть список %1</source>
        <translation>Відкрити список %1</translation>
    </message>
    <message>
        <source>Списки (*.txt)</source>
        <translation>Списки (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>Усі файли (*)</translation>
    </message>
    <message>
        <source>&amp;Недавние:</source>
        <translation>&amp;Нещодавні:</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Нещодавні файли</translation>
    </message>
</context>
<context>
    <name>vr::OverlapWindow</name>
    <message>
        <source>Все специальности</source>
        <translation>Усі спеціальності</translation>
    </message>
    <message>
        <source>Упорядочить по ней</source>
        <translation>Упорядкувати за нею</translation>
    </message>
    <message>
        <source>Загрузить заново</source>
        <translation>Завантажити знову</translation>
    </message>
    <message>
        <source>Матрица в CSV…</source>
        <translation>Матриця в CSV…</translation>
    </message>
    <message>
        <source>Таблица в CSV…</source>
        <translation>Таблиця в CSV…</translation>
    </message>
    <message>
        <source>Карта в PNG…</source>
        <translation>Карта в PNG…</translation>
    </message>
    <message>
        <source>Специальность</source>
        <translation>Спеціальність</translation>
    </message>
    <message>
        <source>Всего мест</source>
        <translation>Усього місць</translation>
    </message>
    <message>
        <source>Бюджет</source>
        <translation>Бюджет</translation>
    </message>
    <message>
        <source>Заявлений</source>
        <translation>Заяв</translation>
    </message>
    <message>
        <source>Общих</source>
        <translation>Спільних</translation>
    </message>
    <message>
        <source>Доля, %</source>
        <translation>Частка, %</translation>
    </message>
    <message>
        <source>Общих в бюджете</source>
        <translation>Спільних у бюджеті</translation>
    </message>
    <message>
        <source>Специальность:</source>
        <translation>Спеціальність:</translation>
    </message>
    <message>
        <source>Карта неполная.</source>
        <translation>Карта неповна.</translation>
    </message>
    <message>
        <source> Загрузка отменена, не загружено списков: %1.</source>
        <translation> Завантаження скасовано, не завантажено списків: %1.</translation>
    </message>
    <message>
        <source> Не удалось загрузить:</source>
        <translation> Не вдалося завантажити:</translation>
    </message>
    <message>
        <source>Все специальности (неполная карта)</source>
        <translation>Усі спеціальності (неповна карта)</translation>
    </message>
    <message>
        <source>Матрица в CSV</source>
        <translation>Матриця в CSV</translation>
    </message>
    <message>
        <source>Таблица в CSV</source>
        <translation>Таблиця в CSV</translation>
    </message>
    <message>
        <source>Карта в PNG</source>
        <translation>Карта в PNG</translation>
    </message>
    <message>
        <source>Карта пересечений</source>
        <translation>Карта перетинів</translation>
    </message>
    <message>
        <source>Пересечения с выбранной специальностью</source>
        <translation>Перетини з вибраною спеціальністю</translation>
    </message>
</context>
<context>
    <name>vr::PaneView</name>
    <message>
        <source> над первой строкой</source>
        <translation> над першим рядком</translation>
    </message>
    <message>
        <source> после строки </source>
        <translation> після рядка </translation>
    </message>
    <message>
        <source>Черта бюджетных мест</source>
        <translation>Межа бюджетних місць</translation>
    </message>
    <message>
        <source>черта всех мест</source>
        <translation>межа всіх місць</translation>
    </message>
    <message>
        <source>в бюджете специальности 1: </source>
        <translation>у бюджеті спеціальності 1: </translation>
    </message>
    <message>
        <source>в бюджете специальности 2: </source>
        <translation>у бюджеті спеціальності 2: </translation>
    </message>
    <message>
        <source>новые: </source>
        <translation>нові: </translation>
    </message>
    <message>
        <source>поднялись: </source>
        <translation>піднялися: </translation>
    </message>
    <message>
        <source>опустились: </source>
        <translation>опустилися: </translation>
    </message>
    <message>
        <source>найдено: </source>
        <translation>знайдено: </translation>
    </message>
    <message>
        <source>, выбрана строка </source>
        <translation>, вибрано рядок </translation>
    </message>
    <message>
        <source>с тёзками: %1</source>
        <translation>з тезками: %1</translation>
    </message>
    <message>
        <source>Строка %1: у этих балла и имени есть тёзка в одном из списков</source>
        <translation>Рядок %1: у цих бала та імені є тезка в одному зі списків</translation>
    </message>
</context>
<context>
    <name>vr::PlacePlot</name>
    <message>
        <source>Место во времени</source>
        <translation>Місце в часі</translation>
    </message>
    <message>
        <source>список %1: сейчас место %2</source>
        <translation>список %1: зараз місце %2</translation>
    </message>
    <message>
        <source>В истории нет версий этих списков</source>
        <translation>В історії немає версій цих списків</translation>
    </message>
</context>
<context>
    <name>vr::PlacePlotDialog</name>
    <message>
        <source>«%1» во времени</source>
        <translation>«%1» у часі</translation>
    </message>
    <message>
        <source>Сохранить PNG…</source>
        <translation>Зберегти PNG…</translation>
    </message>
    <message>
        <source>Сохранить PNG</source>
        <translation>Зберегти PNG</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Не вдалося записати файл %1</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#005ac8&apos;&gt;— список 1&lt;/span&gt;&amp;nbsp;&amp;nbsp;&lt;span style=&apos;color:#e67800&apos;&gt;— список 2&lt;/span&gt;&amp;nbsp;&amp;nbsp;пунктир — черта бюджета</source>
        <translation>&lt;span style=&apos;color:#005ac8&apos;&gt;— список 1&lt;/span&gt;&amp;nbsp;&amp;nbsp;&lt;span style=&apos;color:#e67800&apos;&gt;— список 2&lt;/span&gt;&amp;nbsp;&amp;nbsp;пунктир — межа бюджету</translation>
    </message>
</context>
<context>
    <name>vr::ResultsFolderDialog</name>
    <message>
        <source>Папка результатов</source>
        <translation>Тека результатів</translation>
    </message>
</context>
<context>
    <name>vr::SiteDialog</name>
    <message>
        <source>Сайт</source>
        <translation>Сайт</translation>
    </message>
    <message>
        <source>Адрес сайта</source>
        <translation>Адреса сайту</translation>
    </message>
    <message>
        <source>Убрать из списка</source>
        <translation>Прибрати зі списку</translation>
    </message>
    <message>
        <source>нет: только сертификаты системы</source>
        <translation>немає: лише сертифікати системи</translation>
    </message>
    <message>
        <source>Файл центра сертификации</source>
        <translation>Файл центру сертифікації</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Вибрати…</translation>
    </message>
    <message>
        <source>как в окружении (http_proxy, https_proxy, no_proxy)</source>
        <translation>як у середовищі (http_proxy, https_proxy, no_proxy)</translation>
    </message>
    <message>
        <source>без прокси</source>
        <translation>без проксі</translation>
    </message>
    <message>
        <source>через прокси:</source>
        <translation>через проксі:</translation>
    </message>
    <message>
        <source>Адрес прокси</source>
        <translation>Адреса проксі</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Завантажити</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>&amp;Адрес сайта:</source>
        <translation>&amp;Адреса сайту:</translation>
    </message>
    <message>
        <source>&amp;Центр сертификации:</source>
        <translation>&amp;Центр сертифікації:</translation>
    </message>
    <message>
        <source>Прокси:</source>
        <translation>Проксі:</translation>
    </message>
    <message>
        <source>Центр сертификации</source>
        <translation>Центр сертифікації</translation>
    </message>
    <message>
        <source>Сертификаты PEM (*.pem *.crt);;Все файлы (*)</source>
        <translation>Сертифікати PEM (*.pem *.crt);;Усі файли (*)</translation>
    </message>
</context>
<context>
    <name>vr::StatusTexts</name>
    <message numerus="yes">
        <source>Список %1: %n строк</source>
        <translation>
            <numerusform>Список %1: %n рядок</numerusform>
            <numerusform>Список %1: %n рядки</numerusform>
            <numerusform>Список %1: %n рядків</numerusform>
        </translation>
    </message>
    <message>
        <source>, специальность «%1»</source>
        <translation>, спеціальність «%1»</translation>
    </message>
    <message>
        <source> со страницы %1</source>
        <translation> зі сторінки %1</translation>
    </message>
    <message>
        <source> из файла %1</source>
        <translation> з файлу %1</translation>
    </message>
    <message>
        <source>В обоих списках: %1, только в первом: %2, только во втором: %3. Файлы — в папке %4</source>
        <translation>В обох списках: %1, лише в першому: %2, лише в другому: %3. Файли — у теці %4</translation>
    </message>
    <message numerus="yes">
        <source>из %n бюджетных мест специальности %1 — %2 заняты теми, кто подал и на специальность %3</source>
        <translation>
            <numerusform>з %n бюджетного місця спеціальності %1 — %2 зайнято тими, хто подав і на спеціальність %3</numerusform>
            <numerusform>з %n бюджетних місць спеціальності %1 — %2 зайнято тими, хто подав і на спеціальність %3</numerusform>
            <numerusform>з %n бюджетних місць спеціальності %1 — %2 зайнято тими, хто подав і на спеціальність %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Специальность %1: </source>
        <translation>Спеціальність %1: </translation>
    </message>
    <message>
        <source>нет в списке</source>
        <translation>немає у списку</translation>
    </message>
    <message numerus="yes">
        <source>%n совпадений, выбрано %1-е: </source>
        <translation>
            <numerusform>%n збіг, вибрано %1-й: </numerusform>
            <numerusform>%n збіги, вибрано %1-й: </numerusform>
            <numerusform>%n збігів, вибрано %1-й: </numerusform>
        </translation>
    </message>
    <message>
        <source>место %1 из %2; выше подали и на специальность %3: %4; место, если они уйдут: %5</source>
        <translation>місце %1 з %2; вище подали і на спеціальність %3: %4; місце, якщо вони підуть: %5</translation>
    </message>
    <message>
        <source>Warning: no list lines on &quot;%1&quot;</source>
        <translation>Увага: на сторінці «%1» немає рядків списку</translation>
    </message>
    <message>
        <source>Warning: no catalogue entries on &quot;%1&quot;</source>
        <translation>Увага: на сторінці «%1» немає спеціальностей каталогу</translation>
    </message>
    <message>
        <source> (the answer carried Content-Encoding: %1, which the program does not ask for)</source>
        <translation> (відповідь мала Content-Encoding: %1, якого програма не просить)</translation>
    </message>
    <message numerus="yes">
        <source>%n строк</source>
        <translation>
            <numerusform>%n рядок</numerusform>
            <numerusform>%n рядки</numerusform>
            <numerusform>%n рядків</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot load page &quot;%1&quot;: %2</source>
        <translation>Не вдалося завантажити сторінку «%1»: %2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Не вдалося відкрити файл «%1». %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Не вдалося створити файл «%1». %2</translation>
    </message>
    <message>
        <source>No specialty &quot;%1&quot; in the catalogue (&quot;vrediteli catalogue&quot; lists its %2 titles).</source>
        <translation>Спеціальності «%1» немає в каталозі (усі %2 назв показує «vrediteli catalogue»).</translation>
    </message>
    <message>
        <source>No specialty &quot;%1&quot; in the catalogue; titles that begin like it: %2.</source>
        <translation>Спеціальності «%1» немає в каталозі; назви, що так починаються: %2.</translation>
    </message>
    <message>
        <source>Nothing to compare: the catalogue has fewer than two specialties.</source>
        <translation>Нічого порівнювати: у каталозі менше двох спеціальностей.</translation>
    </message>
    <message>
        <source>Stream write error.</source>
        <translation>Помилка запису в потік.</translation>
    </message>
</context>
<context>
    <name>vr::TForm1</name>
    <message>
        <source>Страница не загружена: показана из истории от </source>
        <translation>Сторінку не завантажено: показано з історії від </translation>
    </message>
    <message>
        <source>Вредители</source>
        <translation>Шкідники</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Команди</translation>
    </message>
    <message>
        <source>Задержать вредителей!</source>
        <translation>Затримати шкідників!</translation>
    </message>
    <message>
        <source>Стереть вредителей с лица Земли!</source>
        <translation>Стерти шкідників з лиця Землі!</translation>
    </message>
    <message>
        <source>Из файла 1</source>
        <translation>З файлу 1</translation>
    </message>
    <message>
        <source>Из файла 2</source>
        <translation>З файлу 2</translation>
    </message>
    <message>
        <source>Найти себя…</source>
        <translation>Знайти себе…</translation>
    </message>
    <message>
        <source>Все специальности…</source>
        <translation>Усі спеціальності…</translation>
    </message>
    <message>
        <source>Камера предварительного заключения (Специальность 1):</source>
        <translation>Камера попереднього ув’язнення (Спеціальність 1):</translation>
    </message>
    <message>
        <source>Камера предварительного заключения (Специальность 2):</source>
        <translation>Камера попереднього ув’язнення (Спеціальність 2):</translation>
    </message>
    <message>
        <source>Общественная камера (они подали на 2 специальности):</source>
        <translation>Загальна камера (вони подали на 2 спеціальності):</translation>
    </message>
    <message>
        <source>Камера строгого режима №1:</source>
        <translation>Камера суворого режиму №1:</translation>
    </message>
    <message>
        <source>Камера строгого режима №2:</source>
        <translation>Камера суворого режиму №2:</translation>
    </message>
    <message>
        <source>&amp;Файлы и сайт</source>
        <translation>&amp;Файли і сайт</translation>
    </message>
    <message>
        <source>Открыть список 1…</source>
        <translation>Відкрити список 1…</translation>
    </message>
    <message>
        <source>Открыть список 2…</source>
        <translation>Відкрити список 2…</translation>
    </message>
    <message>
        <source>Сайт…</source>
        <translation>Сайт…</translation>
    </message>
    <message>
        <source>Папка результатов…</source>
        <translation>Тека результатів…</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Мова</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;open&quot;&gt;Открыть папку&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;open&quot;&gt;Відкрити теку&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Открыть папку результатов</source>
        <translation>Відкрити теку результатів</translation>
    </message>
    <message>
        <source>Сайт: </source>
        <translation>Сайт: </translation>
    </message>
    <message>
        <source>Все пять списков стёрты.</source>
        <translation>Усі п’ять списків стерто.</translation>
    </message>
    <message>
        <source>Все специальности</source>
        <translation>Усі спеціальності</translation>
    </message>
    <message>
        <source>%1 из %2: %3</source>
        <translation>%1 з %2: %3</translation>
    </message>
    <message>
        <source>Cannot write the settings file &quot;%1&quot;.</source>
        <translation>Не вдалося записати файл налаштувань «%1».</translation>
    </message>
    <message numerus="yes">
        <source>Сайт %1: %n специальностей.</source>
        <translation>
            <numerusform>Сайт %1: %n спеціальність.</numerusform>
            <numerusform>Сайт %1: %n спеціальності.</numerusform>
            <numerusform>Сайт %1: %n спеціальностей.</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist</source>
        <translation>Теки «%1» не існує</translation>
    </message>
    <message>
        <source>Файлы результатов — в папке %1.</source>
        <translation>Файли результатів — у теці %1.</translation>
    </message>
    <message>
        <source>The results folder &quot;%1&quot; does not exist; choose another with «Папка результатов…»</source>
        <translation>Теки результатів «%1» не існує; виберіть іншу командою «Тека результатів…»</translation>
    </message>
    <message>
        <source>Cannot open the folder &quot;%1&quot;.</source>
        <translation>Не вдалося відкрити теку «%1».</translation>
    </message>
    <message>
        <source>Окна истории сменят язык, когда откроются снова.</source>
        <translation>Вікна історії змінять мову, коли відкриються знову.</translation>
    </message>
    <message>
        <source>Выберите специальность и нажмите Enter, или откройте файл</source>
        <translation>Виберіть спеціальність і натисніть Enter або відкрийте файл</translation>
    </message>
    <message>
        <source>Строка состояния</source>
        <translation>Рядок стану</translation>
    </message>
    <message>
        <source>История…</source>
        <translation>Історія…</translation>
    </message>
    <message>
        <source>Загрузка отменена. Показать то, что успели загрузить?</source>
        <translation>Завантаження скасовано. Показати те, що встигли завантажити?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Так</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>Ні</translation>
    </message>
    <message>
        <source>; тёзок: %1</source>
        <translation>; тезок: %1</translation>
    </message>
    <message>
        <source>История выключена: загруженные списки не записываются.</source>
        <translation>Історію вимкнено: завантажені списки не записуються.</translation>
    </message>
    <message>
        <source>История — в файле «%1», %2.</source>
        <translation>Історія — у файлі «%1», %2.</translation>
    </message>
    <message>
        <source>История не ведётся.</source>
        <translation>Історія не ведеться.</translation>
    </message>
</context>
<context>
    <name>vr::WindowHistory</name>
    <message>
        <source>Страница не загружена</source>
        <translation>Сторінку не завантажено</translation>
    </message>
    <message>
        <source>

Показать «%1» из истории от %2?</source>
        <translation>

Показати «%1» з історії від %2?</translation>
    </message>
    <message>
        <source>История: </source>
        <translation>Історія: </translation>
    </message>
    <message>
        <source>Что изменилось…</source>
        <translation>Що змінилося…</translation>
    </message>
    <message>
        <source>Страница не загружена: показана из истории от </source>
        <translation>Сторінку не завантажено: показано з історії від </translation>
    </message>
    <message>
        <source> (из истории от %1)</source>
        <translation> (з історії від %1)</translation>
    </message>
    <message>
        <source>Истории нет: она выключена в настройках.</source>
        <translation>Історії немає: її вимкнено в налаштуваннях.</translation>
    </message>
    <message>
        <source>Истории нет: </source>
        <translation>Історії немає: </translation>
    </message>
    <message>
        <source>Список %1 ещё не с чем сравнить: в истории меньше двух его версий.</source>
        <translation>Список %1 ще ні з чим порівняти: в історії менше двох його версій.</translation>
    </message>
    <message>
        <source>В истории…</source>
        <translation>В історії…</translation>
    </message>
    <message>
        <source>Место этого имени в каждой сохранённой версии списков</source>
        <translation>Місце цього імені в кожній збереженій версії списків</translation>
    </message>
    <message>
        <source>Что изменилось в списке 1…</source>
        <translation>Що змінилося у списку 1…</translation>
    </message>
    <message>
        <source>Что изменилось в списке 2…</source>
        <translation>Що змінилося у списку 2…</translation>
    </message>
</context>
</TS>
